// SPDX-License-Identifier: MIT
// The x87 extended format's sign and exponent field, in which both backends give a value's
// bits (Extended::StoredBits) and the engineering text's shortcut reads them.
#pragma once

namespace Extended {

// A 64-bit significand with an explicit integer bit, then the sign (bit 15) and a 15-bit
// exponent of bias 16383.
inline constexpr int kExponentBias = 16383;
inline constexpr unsigned kExponentMask = 0x7fff;
inline constexpr unsigned kSignBit = 0x8000;

}  // namespace Extended
