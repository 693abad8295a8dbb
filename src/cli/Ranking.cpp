// SPDX-License-Identifier: MIT
#include "Ranking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace Cli {
namespace {

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;  // a record's seq wraps here
constexpr std::size_t kMostHeap = std::size_t{1} << 31;  // a larger limit keeps every pair

// A float's shortest text (std::to_chars, as Results::Shortest writes it: "0.1", "9999989760",
// "1e+07") as digits * 10^exponent, the digits without trailing zeros.
struct Decimal {
    std::uint64_t digits = 0;  // at most 14 of them, the text being no longer than "1.2345678e+09"
    int exponent = 0;
};

// False for a value that is not positive and finite.
bool ToDecimal(float v, Decimal& d) {
    if (!(v > 0.0f) || !std::isfinite(v)) return false;
    d = Decimal{};
    char text[64];
    const char* const end = std::to_chars(text, text + sizeof text, v).ptr;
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
    if (p != end) {
        const bool negative = p + 1 != end && p[1] == '-';
        std::from_chars(p + 2, end, exponent);
        if (negative) exponent = -exponent;
    }
    d.exponent = exponent - fraction;
    for (; d.digits % 10 == 0; d.digits /= 10) ++d.exponent;
    return true;
}

constexpr std::uint64_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

constexpr std::uint64_t kLimb = 1000000000;  // a sum's limbs in base 10^9
constexpr int kLimbs = 18;                   // exponents span less than 130 digits over the float range

// The sum a + b in its first n limbs from 10^low up, least first.
void SumLimbs(std::uint64_t* limbs, int n, const Decimal& a, const Decimal& b, int low) {
    std::fill(limbs, limbs + n, 0);
    for (const Decimal* t : {&a, &b}) {
        // Its digits in two parts below 10^9, each scaled below 10^17 onto two limbs.
        const std::uint64_t parts[2] = {t->digits % kLimb, t->digits / kLimb};
        for (int k = 0; k < 2; ++k) {
            const int shift = t->exponent + 9 * k - low;
            const std::uint64_t scaled = parts[k] * kPowers[shift % 9];
            limbs[shift / 9] += scaled % kLimb;
            limbs[shift / 9 + 1] += scaled / kLimb;
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        limbs[i + 1] += limbs[i] / kLimb;
        limbs[i] %= kLimb;
    }
}

// The exact decimal sums a1 + b1 and a2 + b2 compared: -1, 0 or 1.
int CompareSums(const Decimal& a1, const Decimal& b1, const Decimal& a2, const Decimal& b2) {
    const int low = std::min({a1.exponent, b1.exponent, a2.exponent, b2.exponent});
    const int high = std::max({a1.exponent, b1.exponent, a2.exponent, b2.exponent});
    const bool short9 = a1.digits < kLimb && b1.digits < kLimb && a2.digits < kLimb && b2.digits < kLimb;
    if (short9 && high - low <= 9) {  // below 2 * 10^18 each
        const auto scaled = [low](const Decimal& d) { return d.digits * kPowers[d.exponent - low]; };
        const std::uint64_t x = scaled(a1) + scaled(b1), y = scaled(a2) + scaled(b2);
        return x < y ? -1 : x > y;
    }
    const int n = (high - low) / 9 + 4;  // room for the top term's upper part, its two limbs and a carry
    std::uint64_t x[kLimbs], y[kLimbs];
    SumLimbs(x, n, a1, b1, low);
    SumLimbs(y, n, a2, b2, low);
    for (int i = n - 1; i >= 0; --i) {
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

// The decimals of the floats met, kept by their bits (a search has few distinct resistor values).
class Decimals {
public:
    bool Of(float v, Decimal& d) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Entry& e = entries_[(bits * 2654435761u) >> (32 - kBits)];
        if (!e.set || e.bits != bits) {
            e.set = ToDecimal(v, e.d);
            e.bits = bits;
            if (!e.set) return false;
        }
        d = e.d;
        return true;
    }

private:
    static constexpr int kBits = 16;
    struct Entry {
        Decimal d;
        std::uint32_t bits = 0;
        bool set = false;
    };
    std::vector<Entry> entries_ = std::vector<Entry>(std::size_t{1} << kBits);
};

double BinarySum(const Divider::PairValues& p) {
    return static_cast<double>(p.rl) + static_cast<double>(p.ru);
}

// True when binary sums x <= y are too close for their order to be that of the texts' sums (each
// text within half an ulp, 2^-24, of its float).
bool Near(double x, double y) { return !(x < y - ((std::fabs(x) + std::fabs(y)) * 0x1p-20 + 0x1p-140)); }

// The pairs' total_ohm compared: the binary sums where they are far enough apart, else the exact
// decimal sums (their decimals from cache where one is given).
int CompareTotals(const Divider::PairValues& a, const Divider::PairValues& b, Decimals* cache = nullptr) {
    const double x = BinarySum(a), y = BinarySum(b);
    if (x < y ? !Near(x, y) : y < x && !Near(y, x)) return x < y ? -1 : 1;
    // A term in common: the other terms' order, that of their texts (a float's shortest text
    // rises with it).
    const auto order = [](float p, float q) { return p < q ? -1 : p > q; };
    if (a.rl == b.rl) return order(a.ru, b.ru);
    if (a.ru == b.ru) return order(a.rl, b.rl);
    if (a.rl == b.ru) return order(a.ru, b.rl);
    if (a.ru == b.rl) return order(a.rl, b.ru);
    const auto of = [cache](float v, Decimal& d) { return cache ? cache->Of(v, d) : ToDecimal(v, d); };
    Decimal a1, b1, a2, b2;
    if (of(a.rl, a1) && of(a.ru, b1) && of(b.rl, a2) && of(b.ru, b2)) return CompareSums(a1, b1, a2, b2);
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

// By total: sorted by the binary sums first, then each run of sums too near to tell apart (every
// one near the next) by the texts' sums; sums farther apart than that are in their texts' order.
void Ranking::SortRun(const std::deque<Record>::iterator& begin,
                      const std::deque<Record>::iterator& end) const {
    const auto before = [this](const Record& a, const Record& b) { return Before(a, b); };
    if (order_ != Order::Total) {
        std::sort(begin, end, before);
        return;
    }
    std::sort(begin, end, [](const Record& a, const Record& b) {
        const double x = BinarySum(a.pair), y = BinarySum(b.pair);
        return x != y ? x < y : a.seq < b.seq;
    });
    Decimals cache;
    const auto exact = [&cache](const Record& a, const Record& b) {
        const int c = CompareTotals(a.pair, b.pair, &cache);
        return c != 0 ? c < 0 : a.seq < b.seq;
    };
    for (auto i = begin; i != end;) {
        auto j = i + 1;
        while (j != end && Near(BinarySum((j - 1)->pair), BinarySum(j->pair))) ++j;
        if (j - i > 1) std::sort(i, j, exact);
        i = j;
    }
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
        SortRun(all_.begin() + static_cast<std::ptrdiff_t>(next[i]),
                all_.begin() + static_cast<std::ptrdiff_t>(end[i]));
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
