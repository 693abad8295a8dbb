// SPDX-License-Identifier: MIT
// Where the developers are found: the About page and --help name them.
#pragma once

namespace Vardin {

inline constexpr char kHomePage[] = "https://www.example.org/vardin/";
inline constexpr char kMailAddress[] = "vardin@example.org";

}  // namespace Vardin
