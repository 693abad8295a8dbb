// SPDX-License-Identifier: MIT
// Whether long sweeps take fewer cases: under AddressSanitizer, and where VARDIN_SHORT_SWEEPS
// is set (the cross builds' tests under an emulator, where the digest checks the same bits).
#pragma once

#include <cstdlib>

namespace TestSupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

inline bool ShortSweeps() {
    static const bool shortSweeps = kSanitized || std::getenv("VARDIN_SHORT_SWEEPS") != nullptr;
    return shortSweeps;
}

}  // namespace TestSupport
