// SPDX-License-Identifier: MIT
// What the process may take of the machine: CPUs for the search's threads, memory for a ranking.
#pragma once

#include <cstdint>

namespace Cli {

// The CPUs the process may run on: its affinity mask where the system keeps one (taskset, a
// container's CPU set), else the machine's; at least 1.
unsigned UsableCpus();

// The memory the process may take: the machine's physical memory, or its address-space limit
// (RLIMIT_AS) or cgroup limit where lower; none (the largest value) where nothing is known.
std::uint64_t MemoryLimit();

}  // namespace Cli
