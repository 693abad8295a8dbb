// SPDX-License-Identifier: MIT
// Text <-> real conversions of the text boxes, independent of the C library's locale.
#pragma once

#include <string>
#include <string_view>

#include "Extended.h"

namespace Convert {

// Strict text-to-real: optional blanks, an optional sign, digits with at most one
// decimal separator (".5" and "5." are numbers, "." is not), an optional exponent
// "E"/"e" with an optional sign and at least one digit ("1e" is malformed), optional
// blanks. Gives the nearest extended value; underflow gives the denormal or zero.
// Returns false for anything else, a value beyond the extended range included.
bool TryStrToFloat(std::string_view text, Extended::Real& value, char separator = '.');

// As TryStrToFloat; throws Extended::Fault "'<text>' is not a valid floating point value".
Extended::Real StrToFloat(std::string_view text, char separator = '.');

// General real-to-text: 15 significant digits, trailing zeros and a bare separator
// dropped; fixed notation from 1e-5 with at most 15 digits before the separator,
// otherwise "<mantissa>E<exponent>" with as few exponent digits as needed.
std::string FloatToStr(Extended::Real value, char separator = '.');

}  // namespace Convert
