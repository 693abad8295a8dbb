// SPDX-License-Identifier: MIT
// The listed pairs in another order than the search's: all of them, or only the best N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Divider.h"

namespace Cli {

enum class Order { Search, Error, Total };

// Keeps compact records, not lines: with a limit the best N in a heap (O(N) memory), without one
// every pair. Error ranks by |deviation|, Total by total_ohm, the exact decimal sum of the two
// resistors' shortest texts (Results::DecimalSum). Ties keep the search's order, however many pairs.
class Ranking {
public:
    // A pair more than most records hold.
    struct Full : std::length_error {
        explicit Full(const std::string& what) : std::length_error(what) {}
    };

    // The bytes a kept pair takes, about.
    static constexpr std::size_t kRecordBytes = 32;

    // most: the records kept at a time, at most (Add and Merge throw Full past it). first: the
    // search order's count to start from (tests start it next to where the record's 32 bits wrap).
    Ranking(Order order, std::size_t limit, std::uint64_t most = std::numeric_limits<std::uint64_t>::max(),
            std::uint64_t first = 0);

    void Add(const Divider::PairValues& pair);

    // Adds the pairs other keeps, in their search order, as found after this one's; empties
    // other. The pairs of a search split in chunks, merged chunk by chunk in order, rank as
    // those of the whole search. Where one is more than most: Full, other's first pairs merged
    // (merged() tells how many).
    void Merge(Ranking& other);
    std::size_t merged() const { return merged_; }

    std::uint64_t Kept() const { return all_.size() + best_.size(); }

    // Drops every pair kept, and their memory.
    void Clear();

    // The pairs kept, best first.
    void ForEach(const std::function<void(const Divider::PairValues&)>& f);

private:
    // The search's order in 32 bits: the records of each run of 2^32 in all_, the heap's renumbered
    // as they wrap.
    struct Record {
        Divider::PairValues pair;
        std::uint32_t seq;
    };
    static_assert(sizeof(Record) == kRecordBytes);

    bool Before(const Record& a, const Record& b) const;
    void SortRun(const std::deque<Record>::iterator& begin, const std::deque<Record>::iterator& end) const;
    void Renumber();
    [[noreturn]] void Overflow() const;

    Order order_;
    std::size_t limit_;
    bool heap_;  // a limit small enough for a heap
    std::uint64_t most_;
    std::uint64_t seq_;       // the next pair's place in the search's order
    std::uint64_t heapBase_;  // a heap record's seq is its place less this
    std::size_t merged_ = 0;
    std::deque<Record> all_;         // without a limit: no reallocation while it grows
    std::vector<std::size_t> runs_;  // where each run of all_ after the first starts
    std::vector<Record> best_;       // with one: a heap, the worst kept on top
};

}  // namespace Cli
