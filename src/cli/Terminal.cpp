// SPDX-License-Identifier: MIT
#include "Terminal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "Exit.h"

namespace Cli {
namespace {

// The delay before the first line: a second, or VARDIN_PROGRESS_DELAY_MS (the tests take 0,
// which shows the line at once, however short the search).
std::chrono::milliseconds FirstDelay() {
    const char* text = std::getenv("VARDIN_PROGRESS_DELAY_MS");
    if (text == nullptr || *text == '\0') return std::chrono::milliseconds(1000);
    return std::chrono::milliseconds(std::strtoul(text, nullptr, 10));
}

}  // namespace

bool IsTerminal(int fd) {
#ifdef _WIN32
    return _isatty(fd) != 0;
#else
    return isatty(fd) != 0;
#endif
}

Progress::Progress(bool shown) {
    if (shown) thread_ = std::thread([this] { Run(); });
}

void Progress::Stop() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The line, padded over a longer one before it; width: the longest so far.
void Progress::Show(std::size_t& width) const {
    char line[120];
    const auto n = static_cast<unsigned long long>(listed_.load(std::memory_order_relaxed));
    const int length = phase_.load(std::memory_order_relaxed) == kSearching
                           ? std::snprintf(line, sizeof line, "%s: searching, %llu pairs listed", kProgram, n)
                           : std::snprintf(line, sizeof line, "%s: sorting %llu pairs", kProgram, n);
    const auto size = static_cast<std::size_t>(std::max(0, length));
    std::fprintf(stderr, "\r%s%*s", line, static_cast<int>(width > size ? width - size : 0), "");
    std::fflush(stderr);
    width = std::max(width, size);
}

void Progress::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t width = 0;
    std::chrono::milliseconds wait = FirstDelay();
    if (wait.count() == 0) Show(width);
    while (!wake_.wait_for(lock, wait, [this] { return stop_; })) {
        wait = std::chrono::milliseconds(250);
        Show(width);
    }
    if (width > 0) {
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(width), "");
        std::fflush(stderr);
    }
}

}  // namespace Cli
