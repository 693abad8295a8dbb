// SPDX-License-Identifier: MIT
// One divider search on several threads: the lower resistor's rows split in chunks, each
// chunk a Divider::Search of its own, handed back in the search's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>

#include "Divider.h"
#include "WorkingValues.h"

namespace SearchJobs {

// Takes the listed pairs of one chunk, in the search's order, on the thread that walks it.
class ChunkSink {
public:
    virtual ~ChunkSink() = default;
    virtual void Pair(const Divider::ListedPair& pair) = 0;
};

struct Settings {
    unsigned jobs = 1;          // threads walking chunks; 1: the search alone on the calling thread
    std::size_t chunkRows = 0;  // lower resistor rows a chunk; 0: chosen from the rows and upper values
    std::size_t inFlight = 0;   // chunks walked or waiting at a time; 0: twice the threads
    // A search that may evaluate more pairs than this (rows times upper values) runs alone.
    std::uint64_t pairLimit = std::numeric_limits<std::uint64_t>::max();
};

// Makes a chunk's sink, on the thread that walks the chunk (several at once). alone: the search
// runs as its only chunk on the calling thread, so the sink may pass its pairs on at once.
using SinkFactory = std::function<std::unique_ptr<ChunkSink>(bool alone)>;

// Gets each chunk's sink back in the search's order, once its chunk is walked (a faulting
// chunk too, with the pairs before the fault): one call at a time, each on whichever worker
// thread found the chunk next in line (the calling thread where the search runs alone), every
// call seeing what the calls before it did. What it throws ends the search: the threads stop
// and it propagates on the calling thread.
using Take = std::function<void(ChunkSink& sink)>;

// Thrown by take: the search ends in the chunk just taken at its listed pair `pair` (from 0) with
// error raised there, as if the chunk's sink had thrown it on that pair. The chunk is walked again
// to it, so the count, the stats and the end state are those of the search on one thread.
struct StopAt {
    std::size_t pair;
    std::exception_ptr error;
};

// Divider::Search(w, variable, options, sink) with the pairs of each chunk made and handed to
// a sink of make's on settings.jobs threads, then passed to take in order: the concatenated
// pairs, the stats (options.stats; their count of nearer pairs aside, each chunk's own), the count, the fault
// and its position, and the end state of w are those of the search on one thread, bit for bit. A fixed lower
// resistor, one row or one thread run the search alone. At most settings.inFlight chunks are held at a time.
std::size_t Search(Divider::WorkingValues& w, Divider::Variable variable, Divider::SearchOptions options,
                   const Settings& settings, const SinkFactory& make, const Take& take);

}  // namespace SearchJobs
