// SPDX-License-Identifier: MIT
#include "Front.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Front {

// Sorted by total, the points of one total are beaten by every smaller |deviation| among them or
// among the totals before: a point stays when its |deviation| is the least of its total and no
// greater than the least of all smaller totals.
std::vector<std::size_t> Indices(const std::vector<Point>& points) {
    // Sorted as values rather than through indices into points: the sort stays in its own memory.
    struct Entry {
        double total;
        double error;
        std::size_t index;
    };
    std::vector<Entry> order;
    order.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        order.push_back({points[i].total, std::fabs(points[i].deviation), i});
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return a.total < b.total || (a.total == b.total && a.index < b.index);
    });
    std::vector<std::size_t> front;
    double before = std::numeric_limits<double>::infinity();  // least |deviation| of smaller totals
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first;
        double least = std::numeric_limits<double>::infinity();
        for (; end < order.size() && order[end].total == order[first].total; ++end)
            least = std::min(least, order[end].error);
        if (least <= before) {
            for (std::size_t k = first; k < end; ++k)
                if (order[k].error == least) front.push_back(order[k].index);
        }
        before = std::min(before, least);
        first = end;
    }
    return front;
}

}  // namespace Front
