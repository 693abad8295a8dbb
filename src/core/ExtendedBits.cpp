// SPDX-License-Identifier: MIT
#include "ExtendedBits.h"

#include <cstring>

namespace Extended {

// Copies 8 bytes, then 2, from the value's memory, which assumes little-endian storage; padding
// stays unread.
Bits BitsOf(const long double& x) {
    Bits b;
    std::uint16_t se;
    std::memcpy(&b.significand, &x, 8);
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    b.signExponent = se;
    return b;
}

}  // namespace Extended
