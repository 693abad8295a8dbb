// SPDX-License-Identifier: MIT
// The fault a call raises, as a text to compare.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "Extended.h"

// The whole message of the Extended::Fault that f(args...) raises, or "" when it raises none.
template <class F, class... Args>
std::string FaultOf(F&& f, Args&&... args) {
    try {
        (void)std::invoke(std::forward<F>(f), std::forward<Args>(args)...);
    } catch (const Extended::Fault& e) {
        return e.message();
    }
    return "";
}
