// SPDX-License-Identifier: MIT
#include "Extended.h"

namespace Extended {

void RaiseDivisionByZero() { throw Fault(kDivisionByZero); }
void RaiseInvalidOperation() { throw Fault(kInvalidOperation); }
void RaiseOverflow() { throw Fault(kOverflow); }

}  // namespace Extended
