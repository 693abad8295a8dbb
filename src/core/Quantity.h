// SPDX-License-Identifier: MIT
// Numbers as typed on a command line: the text boxes' grammar with '.' as the
// separator, whatever the locale, then optionally one SI prefix
//   p n u µ μ m (milli) k K M (mega) G
// ("4.7k", "10M", "1.5e3" but not "4.7e3k"), or an RKM code: digits with the
// prefix, or R for 1, in place of the point ("4k7" = 4700, "4R7" = 4.7,
// "R47" = 0.47, "2M2", "1m5" = 0.0015, "4k" = 4000). A prefix does not combine
// with an exponent or a point ("4k7e3" and "4.7k3" are invalid). The value is
// the extended real nearest to the decimal number.
#pragma once

#include <string_view>

namespace Quantity {

bool TryParse(std::string_view text, long double& value);

}  // namespace Quantity
