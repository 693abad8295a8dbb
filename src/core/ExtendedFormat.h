// SPDX-License-Identifier: MIT
// The x87 extended format's sign and exponent field, in which both backends give a value's
// bits (Extended::StoredBits) and the engineering text's shortcut reads them; a long double's
// nearest float.
#pragma once

namespace Extended {

// A 64-bit significand with an explicit integer bit, then the sign (bit 15) and a 15-bit
// exponent of bias 16383.
inline constexpr int kExponentBias = 16383;
inline constexpr unsigned kExponentMask = 0x7fff;
inline constexpr unsigned kSignBit = 0x8000;

// The float nearest a long double, as a store gives it. Where the x87 keeps floats in its registers
// with the extended precision (FLT_EVAL_METHOD 2: i386 without SSE), a cast need not round, so the
// value goes through memory.
inline float NearestFloat(long double a) {
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 2
    volatile float stored = static_cast<float>(a);
    return stored;
#else
    return static_cast<float>(a);
#endif
}

}  // namespace Extended
