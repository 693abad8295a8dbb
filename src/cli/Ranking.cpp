// SPDX-License-Identifier: MIT
#include "Ranking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Cli {

// Ranks pairs by absolute deviation, by total or by arrival, with the arrival number settling
// every tie. Add stamps each pair, then stores it or lets it compete in a heap bounded by the
// limit; Merge replays another ranking's pairs through Add, and ForEach sorts in place and hands
// them out. ForEach leaves best_ sorted and no longer a heap, so with a limit it belongs after the
// last Add.
bool Ranking::Before(const Record& a, const Record& b) const {
    if (order_ == Order::Error) {
        const float x = std::fabs(a.pair.deviation), y = std::fabs(b.pair.deviation);
        if (x != y) return x < y;
    } else if (order_ == Order::Total) {
        const auto x = a.pair.total(), y = b.pair.total();
        if (x != y) return x < y;
    }
    return a.seq < b.seq;
}

void Ranking::Add(const Divider::PairValues& pair) {
    if (seq_ == std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many pairs to sort");
    const Record r{pair, seq_++};
    const auto before = [this](const Record& a, const Record& b) { return Before(a, b); };
    if (limit_ == std::numeric_limits<std::size_t>::max()) {
        all_.push_back(r);
    } else if (best_.size() < limit_) {
        best_.push_back(r);
        std::push_heap(best_.begin(), best_.end(), before);
    } else if (Before(r, best_.front())) {
        // With limit 2 and errors 0.1 and 0.3 kept, a pair at 0.2 beats the front, 0.3; pop_heap
        // moves that one to the back, where it is overwritten.
        std::pop_heap(best_.begin(), best_.end(), before);
        best_.back() = r;
        std::push_heap(best_.begin(), best_.end(), before);
    }
}

void Ranking::Merge(Ranking& other) {
    // A heap's layout is not the search's order. Add gives fresh numbers, so the old ones must be
    // put in sequence first or ties would change places.
    std::sort(other.best_.begin(), other.best_.end(),
              [](const Record& a, const Record& b) { return a.seq < b.seq; });
    for (const Record& r : other.all_) Add(r.pair);
    for (const Record& r : other.best_) Add(r.pair);
    other.Clear();
}

void Ranking::Clear() {
    std::deque<Record>().swap(all_);
    std::vector<Record>().swap(best_);
}

void Ranking::ForEach(const std::function<void(const Divider::PairValues&)>& f) {
    const auto before = [this](const Record& a, const Record& b) { return Before(a, b); };
    std::sort(all_.begin(), all_.end(), before);
    std::sort_heap(best_.begin(), best_.end(), before);
    for (const Record& r : all_) f(r.pair);
    for (const Record& r : best_) f(r.pair);
}

}  // namespace Cli
