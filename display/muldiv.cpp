// MulDiv in plain integer arithmetic, the same in every build, so that the
// headless and the Windows game scale letters and exchange momentum alike.
#include "display/muldiv.h"

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t product = (int64_t)a * b;
  int64_t divisor = c;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Truncating division of the product biased by half the divisor away from
  // zero rounds exact halves away from zero.
  int64_t half = divisor / 2;
  int64_t quotient = product >= 0 ? (product + half) / divisor
                                  : (product - half) / divisor;
  if (quotient > 2147483647LL || quotient < -2147483647LL) return -1;
  return (int32_t)quotient;
}
