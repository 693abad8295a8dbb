// SPDX-License-Identifier: MIT
#include "SearchJobs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Extended.h"

namespace SearchJobs {
namespace {

using Divider::SearchOptions;
using Divider::Variable;
using Divider::WorkingValues;

// A chunk's pairs, about: enough to make its texts and its hand-back a small share of it.
constexpr std::size_t kChunkPairs = std::size_t{1} << 15;
constexpr std::size_t kChunksPerThread = 4;  // at least, where the rows allow it

inline bool Ends(float r, float max, bool maxIncluded) { return maxIncluded ? r > max : r >= max; }

// The lower resistor's rows as the search walks them. Open: the stepping faulted after the last
// one or stopped rising, and the search meets that itself.
struct Rows {
    std::vector<float> values;
    bool open = false;
};

Rows LowerRows(const WorkingValues& w, const SearchOptions& options, bool maxIncluded) {
    Rows rows;
    float r = 0;
    if (!Divider::FirstValue(options, w.RlMin, r, w.RlMax, maxIncluded)) return rows;
    rows.values.push_back(r);
    for (;;) {
        float next = 0;
        try {
            next = Divider::NextValue(options, w.Reihe, r);
        } catch (const Extended::Fault&) {
            rows.open = true;
            break;
        }
        if (Ends(next, w.RlMax, maxIncluded)) break;
        if (!(next > r)) {
            rows.open = true;
            break;
        }
        rows.values.push_back(next);
        r = next;
    }
    return rows;
}

// The upper walk as the first row steps it, its end value last; empty when it has none, its
// stepping faults or stops rising (on the first row, so the search stays whole).
std::vector<float> UpperWalk(const WorkingValues& w, const SearchOptions& options) {
    std::vector<float> walk;
    if (options.ruFixed) return walk;
    float r = 0;
    if (!Divider::FirstValue(options, w.RuMin, r, w.RuMax)) return walk;
    walk.push_back(r);
    try {
        for (;;) {
            const float next = Divider::NextValue(options, w.Reihe, r);
            if (!(next > r)) return {};
            walk.push_back(next);
            if (Ends(next, w.RuMax, false)) return walk;
            r = next;
        }
    } catch (const Extended::Fault&) {
        return {};
    }
}

// Raised in a chunk that is no longer wanted.
struct Cancelled {};

struct Chunk {
    float min = 0, max = 0;  // its RlMin and RlMax
    std::unique_ptr<ChunkSink> sink;
    WorkingValues w;
    Divider::SearchStats stats;
    float nearerThan = 0;  // the nearest pair's distance in the chunks taken before it was started
    std::size_t evaluated = 0;
    std::exception_ptr error;
    bool done = false;
};

class Runner {
public:
    Runner(const WorkingValues& start, Variable variable, const SearchOptions& options, const Rows& rows,
           std::size_t chunkRows, const SinkFactory& make)
        : start_(start),
          variable_(variable),
          options_(options),
          rows_(rows),
          chunkRows_(chunkRows),
          make_(make) {
        count_ = (rows.values.size() + chunkRows - 1) / chunkRows;
        stopAt_ = count_;
        before_ = start;
        stats_.upperWalks = options.upperWalk ? 1 : 0;  // stepped once for every chunk
    }

    std::size_t Count() const { return count_; }

    // chunk i's bounds: from its first row to the next chunk's (to its own last row where the
    // maximum is walked); the last chunk keeps the search's maximum.
    void Bounds(std::size_t i, float& min, float& max) const {
        const std::vector<float>& v = rows_.values;
        min = i == 0 ? start_.RlMin : v[i * chunkRows_];
        if (i + 1 == count_) {
            max = start_.RlMax;
        } else {
            max = variable_ == Variable::Bottom ? v[(i + 1) * chunkRows_ - 1] : v[(i + 1) * chunkRows_];
        }
    }

    // Walks the chunks on up to threads threads; false, with nothing taken, where the system
    // gives none. Each chunk is taken by the thread that finds it next in line once walked: the
    // order needs no other thread to get a CPU (the calling one waits for the end).
    bool Run(WorkingValues& w, unsigned threads, std::size_t inFlight, const Take& take,
             std::size_t& evaluated) {
        slots_.resize(inFlight);
        take_ = &take;
        std::vector<std::thread> workers;
        const auto stop = [&] {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                stopAt_ = 0;
            }
            work_.notify_all();
            for (std::thread& t : workers) t.join();
        };
        try {
            for (unsigned t = 0; t < threads; ++t) workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            if (workers.empty()) return false;  // else on as many as there are
        } catch (...) {
            stop();
            throw;
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ended_.wait(lock, [this] { return outcome_ != Outcome::Running; });
        }
        stop();
        if (outcome_ == Outcome::TakeFailed) std::rethrow_exception(takeError_);
        if (outcome_ == Outcome::Fault) {
            Chunk& c = slots_[written_ % slots_.size()];
            if (written_ > 0 && !stopped_) FaultState(before_, c);
            Finish(w, c.w, stats_, evaluated_);
            std::rethrow_exception(c.error);
        }
        Finish(w, before_, stats_, evaluated_);
        evaluated = evaluated_;
        return true;
    }

private:
    enum class Outcome { Running, Done, Fault, TakeFailed };

    void Work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return next_ >= stopAt_ || next_ < written_ + slots_.size(); });
            if (next_ >= stopAt_) return;
            const std::size_t i = next_++;
            Chunk& c = slots_[i % slots_.size()];
            c.nearerThan = nearest_;
            lock.unlock();
            SearchChunk(i, c);
            lock.lock();
            c.done = true;
            if (c.error && stopAt_ > i + 1) stopAt_ = i + 1;
            if (!taking_) TakeReady(lock);
        }
    }

    // Takes the walked chunks next in line, the lock released while take works, until one is
    // not walked yet, the search faults there or take throws.
    void TakeReady(std::unique_lock<std::mutex>& lock) {
        taking_ = true;
        while (outcome_ == Outcome::Running) {
            Chunk& c = slots_[written_ % slots_.size()];
            if (!c.done) break;
            lock.unlock();
            std::exception_ptr failed;
            bool stopped = false;
            try {
                if (c.sink) (*take_)(*c.sink);  // none where making it failed
                if (!c.error) c.sink.reset();
            } catch (const StopAt& stop) {
                SearchChunkTo(c, stop);
                stopped = true;
            } catch (...) {
                failed = std::current_exception();
            }
            Add(c);
            lock.lock();
            if (failed) {
                takeError_ = failed;
                Conclude(Outcome::TakeFailed);
            } else if (c.error) {
                stopped_ = stopped;
                Conclude(Outcome::Fault);
            } else {
                before_ = c.w;
                if (stats_.any) nearest_ = std::fabs(stats_.closest.deviation);
                c.done = false;
                if (++written_ == count_) Conclude(Outcome::Done);
                work_.notify_all();
            }
        }
        taking_ = false;
    }

    void Conclude(Outcome outcome) {
        outcome_ = outcome;
        ended_.notify_all();
    }

    // The chunk's count and nearest pair added to the search's.
    void Add(const Chunk& c) {
        evaluated_ += options_.stats ? c.stats.evaluated : c.evaluated;
        stats_.upperWalks += c.stats.upperWalks;
        stats_.nearer += c.stats.nearer;
        if (c.stats.any &&
            (!stats_.any || std::fabs(c.stats.closest.deviation) < std::fabs(stats_.closest.deviation))) {
            stats_.any = true;
            stats_.closest = c.stats.closest;
        }
    }

    void SearchChunk(std::size_t i, Chunk& c) {
        Bounds(i, c.min, c.max);
        c.w = start_;
        c.w.RlMin = c.min;
        c.w.RlMax = c.max;
        c.stats = {};
        c.evaluated = 0;
        c.error = nullptr;
        SearchOptions options = options_;
        options.stats = options_.stats ? &c.stats : nullptr;
        // A pair as near as one of an earlier chunk's is not the search's closest: the scan need
        // not look at it.
        options.nearerThan = c.nearerThan;
        try {
            c.sink = make_(false);
            ChunkSink& sink = *c.sink;
            c.evaluated = Divider::Search(c.w, variable_, options,
                                          Divider::PairSink([&](const Divider::ListedPair& pair) {
                                              if (i >= stopAt_.load(std::memory_order_relaxed)) {
                                                  throw Cancelled{};
                                              }
                                              sink.Pair(pair);
                                          }));
        } catch (...) {
            c.error = std::current_exception();
        }
    }

    // The chunk walked again from the end state of the chunk before, to its listed pair stop.pair,
    // where stop.error ends it.
    void SearchChunkTo(Chunk& c, const StopAt& stop) {
        c.w = before_;
        c.w.RlMin = c.min;
        c.w.RlMax = c.max;
        c.stats = {};
        c.evaluated = 0;
        c.error = stop.error;
        SearchOptions options = options_;
        options.stats = options_.stats ? &c.stats : nullptr;
        options.nearerThan = c.nearerThan;
        std::size_t listed = 0;
        try {
            c.evaluated =
                Divider::Search(c.w, variable_, options, Divider::PairSink([&](const Divider::ListedPair&) {
                                    if (listed++ == stop.pair) std::rethrow_exception(stop.error);
                                }));
        } catch (...) {
            c.error = std::current_exception();
        }
    }

    // The state where chunk i faults, walked again from the end of the chunk before, whose
    // end state the search carries into it (the faulting pair may leave fields unwritten).
    void FaultState(const WorkingValues& before, Chunk& c) const {
        WorkingValues w = before;
        w.RlMin = c.min;
        w.RlMax = c.max;
        Divider::SearchStats stats;
        SearchOptions options = options_;
        options.stats = options_.stats ? &stats : nullptr;
        try {
            Divider::Search(w, variable_, options, Divider::PairSink([](const Divider::ListedPair&) {}));
        } catch (const Extended::Fault&) {
            c.w = w;
        }
    }

    void Finish(WorkingValues& w, const WorkingValues& end, const Divider::SearchStats& stats,
                std::size_t evaluated) const {
        w = end;
        w.RlMin = start_.RlMin;
        w.RlMax = start_.RlMax;
        if (options_.stats) {
            *options_.stats = stats;
            options_.stats->evaluated = evaluated;
        }
    }

    const WorkingValues start_;
    const Variable variable_;
    const SearchOptions options_;
    const Rows& rows_;
    const std::size_t chunkRows_;
    const SinkFactory& make_;
    std::size_t count_ = 0;

    const Take* take_ = nullptr;

    std::mutex mutex_;
    std::condition_variable work_;        // a chunk may be walked, or the walk stops
    std::condition_variable ended_;       // outcome_ is set
    std::vector<Chunk> slots_;            // chunk i in slot i % size
    std::size_t next_ = 0;                // the next chunk to walk
    std::size_t written_ = 0;             // chunks taken back
    std::atomic<std::size_t> stopAt_{0};  // chunks from here on are not walked
    bool taking_ = false;                 // a thread is in TakeReady
    bool stopped_ = false;                // the fault is a StopAt's, its chunk walked to it
    Outcome outcome_ = Outcome::Running;
    std::exception_ptr takeError_;
    // Of the chunks taken: the end state of the last, the count, the nearest pair.
    WorkingValues before_;
    std::size_t evaluated_ = 0;
    Divider::SearchStats stats_;
    float nearest_ = std::numeric_limits<float>::infinity();  // stats_'s closest distance, under mutex_
};

std::size_t Alone(WorkingValues& w, Variable variable, const SearchOptions& options, const SinkFactory& make,
                  const Take& take) {
    const std::unique_ptr<ChunkSink> sink = make(true);
    std::size_t evaluated = 0;
    try {
        evaluated =
            Divider::Search(w, variable, options,
                            Divider::PairSink([&](const Divider::ListedPair& pair) { sink->Pair(pair); }));
    } catch (...) {
        take(*sink);
        throw;
    }
    take(*sink);
    return evaluated;
}

}  // namespace

std::size_t Search(WorkingValues& w, Variable variable, SearchOptions options, const Settings& settings,
                   const SinkFactory& make, const Take& take) {
    if (settings.jobs <= 1 || options.rlFixed) return Alone(w, variable, options, make, take);
    const Rows rows = LowerRows(w, options, variable == Variable::Bottom);
    const std::size_t n = rows.values.size();
    if (n <= 1) return Alone(w, variable, options, make, take);
    // Stepped here once, replayed by every chunk: a chunk costs its rows alone.
    const std::vector<float> upperWalk = UpperWalk(w, options);
    const std::size_t uppers = options.ruFixed ? 1 : (upperWalk.empty() ? 0 : upperWalk.size() - 1);
    if (uppers == 0 || static_cast<std::uint64_t>(uppers) * n > settings.pairLimit) {
        return Alone(w, variable, options, make, take);
    }
    std::size_t chunkRows = settings.chunkRows;
    if (chunkRows == 0) {
        const std::size_t spread =
            std::max<std::size_t>(1, n / (std::size_t{settings.jobs} * kChunksPerThread));
        chunkRows = std::min(std::max<std::size_t>(1, kChunkPairs / uppers), spread);
    }
    SearchOptions chunks = options;
    if (!options.ruFixed) chunks.upperWalk = &upperWalk;
    Runner runner(w, variable, chunks, rows, chunkRows, make);
    const std::size_t count = runner.Count();
    if (count <= 1) return Alone(w, variable, options, make, take);
    const auto threads = static_cast<unsigned>(std::min<std::size_t>(settings.jobs, count));
    const std::size_t inFlight = settings.inFlight != 0 ? settings.inFlight : 2 * std::size_t{threads};
    std::size_t evaluated = 0;
    if (!runner.Run(w, threads, inFlight, take, evaluated)) return Alone(w, variable, options, make, take);
    return evaluated;
}

}  // namespace SearchJobs
