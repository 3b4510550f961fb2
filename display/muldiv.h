// MulDiv: a * b / c through a 64-bit product, rounded to the nearest integer
// with exact halves going away from zero, as the Windows kernel does it.
#pragma once

#include <stdint.h>

// -1 for a zero divisor or a quotient outside the signed 32-bit range.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
