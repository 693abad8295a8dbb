// SPDX-License-Identifier: MIT
#include "Ranking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Cli {
namespace {

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;  // a record's seq wraps here
constexpr std::size_t kMostHeap = std::size_t{1} << 31;  // a larger limit keeps every pair

// A float's shortest text (std::to_chars, as Results writes it) as digits * 10^exponent.
struct Decimal {
    std::uint64_t digits = 0;  // at most 9 of them
    int exponent = 0;
};

// False for a value that is not positive and finite.
bool ToDecimal(float v, Decimal& d) {
    if (!(v > 0.0f) || !std::isfinite(v)) return false;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific).ptr;
    const char* p = text;
    int fraction = 0;
    bool point = false;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
        fraction += point;
    }
    int exponent = 0;
    const bool negative = p + 1 != end && p[1] == '-';
    std::from_chars(p + 2, end, exponent);
    d.exponent = (negative ? -exponent : exponent) - fraction;
    return true;
}

constexpr std::uint64_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// A sum's digits, the units of 10^low last, in n characters.
void SumDigits(char* s, int n, const Decimal& a, const Decimal& b, int low) {
    std::memset(s, 0, static_cast<std::size_t>(n));
    for (const Decimal* t : {&a, &b}) {
        unsigned carry = 0;
        std::uint64_t digits = t->digits;
        for (int i = n - 1 - (t->exponent - low); i >= 0 && (digits != 0 || carry != 0); --i) {
            const unsigned d = static_cast<unsigned>(s[i]) + static_cast<unsigned>(digits % 10) + carry;
            s[i] = static_cast<char>(d % 10);
            carry = d / 10;
            digits /= 10;
        }
    }
}

// The exact decimal sums a1 + b1 and a2 + b2 compared: -1, 0 or 1.
int CompareSums(const Decimal& a1, const Decimal& b1, const Decimal& a2, const Decimal& b2) {
    const int low = std::min({a1.exponent, b1.exponent, a2.exponent, b2.exponent});
    const int high = std::max({a1.exponent, b1.exponent, a2.exponent, b2.exponent});
    if (high - low <= 9) {  // below 2 * 10^18 each
        const auto scaled = [low](const Decimal& d) { return d.digits * kPowers[d.exponent - low]; };
        const std::uint64_t x = scaled(a1) + scaled(b1), y = scaled(a2) + scaled(b2);
        return x < y ? -1 : x > y;
    }
    char x[128], y[128];  // exponents span less than 100 over the float range
    const int n = high - low + 11;
    SumDigits(x, n, a1, b1, low);
    SumDigits(y, n, a2, b2, low);
    const int c = std::memcmp(x, y, static_cast<std::size_t>(n));
    return c < 0 ? -1 : c > 0;
}

// The pairs' total_ohm compared: the binary sums where they are far enough apart for the texts'
// rounding (half an ulp of each float, 2^-24 of it) not to matter, else the exact decimal sums.
int CompareTotals(const Divider::PairValues& a, const Divider::PairValues& b) {
    const double x = static_cast<double>(a.rl) + static_cast<double>(a.ru);
    const double y = static_cast<double>(b.rl) + static_cast<double>(b.ru);
    const double margin = (std::fabs(x) + std::fabs(y)) * 0x1p-20 + 0x1p-140;
    if (x < y - margin) return -1;
    if (x > y + margin) return 1;
    Decimal a1, b1, a2, b2;
    if (ToDecimal(a.rl, a1) && ToDecimal(a.ru, b1) && ToDecimal(b.rl, a2) && ToDecimal(b.ru, b2)) {
        return CompareSums(a1, b1, a2, b2);
    }
    return x < y ? -1 : x > y;  // not a search's pair: the binary sums
}

int CompareKeys(Order order, const Divider::PairValues& a, const Divider::PairValues& b) {
    if (order == Order::Error) {
        const float x = std::fabs(a.deviation), y = std::fabs(b.deviation);
        return x < y ? -1 : x > y;
    }
    if (order == Order::Total) return CompareTotals(a, b);
    return 0;
}

}  // namespace

Ranking::Ranking(Order order, std::size_t limit, std::uint64_t most, std::uint64_t first)
    : order_(order),
      limit_(limit),
      heap_(limit < kMostHeap),
      most_(most),
      seq_(first),
      heapBase_(first / kWrap * kWrap) {}

bool Ranking::Before(const Record& a, const Record& b) const {
    const int c = CompareKeys(order_, a.pair, b.pair);
    return c != 0 ? c < 0 : a.seq < b.seq;
}

void Ranking::Overflow() const {
    const double gib = static_cast<double>(most_) * kRecordBytes / (1 << 30);
    char text[160];
    std::snprintf(text, sizeof text,
                  "more pairs to sort than the memory holds (%llu pairs, %.1f GiB); --best N keeps only N",
                  static_cast<unsigned long long>(most_), gib);
    throw Full(text);
}

// The heap's seqs from 0 in their order, the next pair's after them.
void Ranking::Renumber() {
    std::sort(best_.begin(), best_.end(), [](const Record& a, const Record& b) { return a.seq < b.seq; });
    for (std::size_t i = 0; i < best_.size(); ++i) best_[i].seq = static_cast<std::uint32_t>(i);
    heapBase_ = seq_ - best_.size();
    std::make_heap(best_.begin(), best_.end(),
                   [this](const Record& a, const Record& b) { return Before(a, b); });
}

void Ranking::Add(const Divider::PairValues& pair) {
    if (!heap_) {
        if (all_.size() >= most_) Overflow();
        const auto seq = static_cast<std::uint32_t>(seq_);
        if (seq == 0 && !all_.empty()) runs_.push_back(all_.size());
        all_.push_back({pair, seq});
        ++seq_;
        return;
    }
    if (seq_ - heapBase_ == kWrap) Renumber();
    const Record r{pair, static_cast<std::uint32_t>(seq_ - heapBase_)};
    const auto before = [this](const Record& a, const Record& b) { return Before(a, b); };
    if (best_.size() < limit_) {
        if (best_.size() >= most_) Overflow();
        best_.push_back(r);
        std::push_heap(best_.begin(), best_.end(), before);
    } else if (Before(r, best_.front())) {
        std::pop_heap(best_.begin(), best_.end(), before);
        best_.back() = r;
        std::push_heap(best_.begin(), best_.end(), before);
    }
    ++seq_;
}

void Ranking::Merge(Ranking& other) {
    merged_ = 0;
    std::sort(other.best_.begin(), other.best_.end(),
              [](const Record& a, const Record& b) { return a.seq < b.seq; });
    for (const Record& r : other.all_) {
        Add(r.pair);
        ++merged_;
    }
    for (const Record& r : other.best_) {
        Add(r.pair);
        ++merged_;
    }
    other.Clear();
}

void Ranking::Clear() {
    std::deque<Record>().swap(all_);
    std::vector<std::size_t>().swap(runs_);
    std::vector<Record>().swap(best_);
}

void Ranking::ForEach(const std::function<void(const Divider::PairValues&)>& f) {
    const auto before = [this](const Record& a, const Record& b) { return Before(a, b); };
    if (heap_) {
        std::sort_heap(best_.begin(), best_.end(), before);
        for (const Record& r : best_) f(r.pair);
        return;
    }
    // Each run sorted on its own (its seqs are its order), then merged, the earlier run first on a tie.
    std::vector<std::size_t> next = {0}, end = runs_;
    next.insert(next.end(), runs_.begin(), runs_.end());
    end.push_back(all_.size());
    for (std::size_t i = 0; i < next.size(); ++i) {
        std::sort(all_.begin() + static_cast<std::ptrdiff_t>(next[i]),
                  all_.begin() + static_cast<std::ptrdiff_t>(end[i]), before);
    }
    for (std::size_t written = 0; written < limit_; ++written) {
        std::size_t best = next.size();
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (next[i] == end[i]) continue;
            if (best == next.size() || CompareKeys(order_, all_[next[i]].pair, all_[next[best]].pair) < 0)
                best = i;
        }
        if (best == next.size()) break;
        f(all_[next[best]++].pair);
    }
}

}  // namespace Cli
