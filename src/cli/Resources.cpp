// SPDX-License-Identifier: MIT
#include "Resources.h"

#include <algorithm>
#include <limits>
#include <thread>
#if defined(__linux__)
#include <sched.h>

#include <fstream>
#include <string>
#endif
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Cli {
namespace {

#if defined(__linux__)
// The memory.max (cgroup v2) or memory.limit_in_bytes (v1) of the process's cgroup and those above
// it, the lowest; none where no limit is set or the files are not there.
std::uint64_t CgroupLimit() {
    std::uint64_t lowest = std::numeric_limits<std::uint64_t>::max();
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        // A line reads id:controllers:path, so "0::/a/b" gives an empty controller list (v2) and
        // the path "/a/b". On a line without a colon the inner find gives npos, npos + 1 wraps to
        // 0, and the line is skipped.
        const auto second = line.find(':', line.find(':') + 1);
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(line.find(':') + 1, second - line.find(':') - 1);
        const bool v2 = controllers.empty();
        if (!v2 && controllers.find("memory") == std::string::npos) continue;
        std::string path = line.substr(second + 1);
        const std::string root = v2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/memory";
        const char* file = v2 ? "/memory.max" : "/memory.limit_in_bytes";
        // From "/a/b" this reads the limits of "/a/b", "/a" and the root, since a limit set on a
        // parent also binds the groups below it.
        for (;;) {
            std::ifstream limit(root + path + file);
            std::uint64_t bytes = 0;
            // The stream's state is tested because a failed read leaves bytes at 0, which would
            // otherwise become the lowest limit.
            if (limit >> bytes) lowest = std::min(lowest, bytes);  // "max" reads as none
            if (path.empty() || path == "/") break;
            path.erase(path.rfind('/'));
        }
    }
    return lowest;
}
#endif

}  // namespace

unsigned UsableCpus() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call fails where the kernel's mask is larger than cpu_set_t; the count below then stands
    // in for it.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    // hardware_concurrency returns 0 when it can't tell, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::uint64_t MemoryLimit() {
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
#ifdef _WIN32
    MEMORYSTATUSEX status;
    // GlobalMemoryStatusEx fails unless the size is set beforehand.
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status)) limit = status.ullTotalPhys;
#else
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure. Both factors are widened first, as the product may not fit a
    // 32-bit long.
    if (pages > 0 && pageSize > 0)
        limit = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    rlimit as{};
    if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) {
        limit = std::min<std::uint64_t>(limit, as.rlim_cur);
    }
#endif
#if defined(__linux__)
    limit = std::min(limit, CgroupLimit());
#endif
    return limit;
}

}  // namespace Cli
