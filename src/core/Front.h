// SPDX-License-Identifier: MIT
// The pairs no other pair beats on both total resistance and error: for each current budget,
// the least deviation a listed pair reaches.
#pragma once

#include <cstddef>
#include <vector>

namespace Front {

struct Point {
    double total;      // Ru + Rl
    double deviation;  // signed; its magnitude counts
};

// The indices of the points that no other point beats: none has a total lower or equal and a
// |deviation| strictly smaller. Points of equal total and equal |deviation| are all kept. The
// indices come ordered by total, then by index; |deviation| falls along them. NaN coordinates
// are not allowed.
std::vector<std::size_t> Indices(const std::vector<Point>& points);

}  // namespace Front
