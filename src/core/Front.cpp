// SPDX-License-Identifier: MIT
#include "Front.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Front {

// Sorted by total, the points of one total are beaten by every smaller |deviation| among them or
// among the totals before: a point stays when its |deviation| is the least of its total and no
// greater than the least of all smaller totals.
std::vector<std::size_t> Indices(const std::vector<Point>& points) {
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&points](std::size_t a, std::size_t b) {
        return points[a].total < points[b].total || (points[a].total == points[b].total && a < b);
    });
    std::vector<std::size_t> front;
    double before = std::numeric_limits<double>::infinity();  // least |deviation| of smaller totals
    for (std::size_t first = 0; first < order.size();) {
        const double total = points[order[first]].total;
        std::size_t end = first;
        double least = std::numeric_limits<double>::infinity();
        for (; end < order.size() && points[order[end]].total == total; ++end)
            least = std::min(least, std::fabs(points[order[end]].deviation));
        if (least <= before) {
            for (std::size_t k = first; k < end; ++k)
                if (std::fabs(points[order[k]].deviation) == least) front.push_back(order[k]);
        }
        before = std::min(before, least);
        first = end;
    }
    return front;
}

}  // namespace Front
