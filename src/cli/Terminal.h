// SPDX-License-Identifier: MIT
// The terminal: whether a descriptor is one, and a ranked search's progress line on stderr.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Cli {

bool IsTerminal(int fd);

// A ranked search's progress on stderr, where stderr is a terminal and the search runs over a
// second: one line rewritten in place, cleared before the pairs are written.
class Progress {
public:
    enum Phase { kSearching, kSorting };

    explicit Progress(bool shown);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { Stop(); }

    // The pairs listed so far, from any thread.
    void Listed(std::uint64_t n) { listed_.store(n, std::memory_order_relaxed); }
    void Sorting() { phase_.store(kSorting, std::memory_order_relaxed); }

    // Clears the line; nothing is shown after.
    void Stop();

private:
    void Show(std::size_t& width) const;
    void Run();

    std::atomic<std::uint64_t> listed_{0};
    std::atomic<int> phase_{kSearching};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace Cli
