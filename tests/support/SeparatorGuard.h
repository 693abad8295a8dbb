// SPDX-License-Identifier: MIT
// Sets the decimal separator for a scope and restores the one before.
#pragma once

#include "Convert.h"

class SeparatorGuard {
public:
    explicit SeparatorGuard(char separator) : saved_(Convert::DecimalSeparator()) {
        Convert::SetDecimalSeparator(separator);
    }
    ~SeparatorGuard() { Convert::SetDecimalSeparator(saved_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
    char saved_;
};
