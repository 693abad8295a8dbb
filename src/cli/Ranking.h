// SPDX-License-Identifier: MIT
// The listed pairs in another order than the search's: all of them, or only the best N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "Divider.h"

namespace Cli {

enum class Order { Search, Error, Total };

// Keeps compact records, not lines: with a limit the best N in a heap (O(N) memory),
// without one every pair. Ties keep the search's order.
class Ranking {
public:
    Ranking(Order order, std::size_t limit) : order_(order), limit_(limit) {}

    void Add(const Divider::PairValues& pair);

    // Adds the pairs other keeps, in their search order, as found after this one's; empties
    // other. The pairs of a search split in chunks, merged chunk by chunk in order, rank as
    // those of the whole search.
    void Merge(Ranking& other);

    // Drops every pair kept, and their memory.
    void Clear();

    // The pairs kept, best first.
    void ForEach(const std::function<void(const Divider::PairValues&)>& f);

private:
    struct Record {
        Divider::PairValues pair;
        std::uint32_t seq;  // the search's order
    };
    bool Before(const Record& a, const Record& b) const;

    Order order_;
    std::size_t limit_;
    std::uint32_t seq_ = 0;
    std::deque<Record> all_;    // without a limit: no reallocation while it grows
    std::vector<Record> best_;  // with one: a heap, the worst kept on top
};

}  // namespace Cli
