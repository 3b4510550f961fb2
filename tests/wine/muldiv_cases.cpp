// The game's MulDiv against the kernel's: halves, signs, zero divisors and
// results outside the 32-bit range. No <windows.h> here: the game's MulDiv
// has the kernel's name.
#include "tests/wine/muldiv_cases.h"

#include <stdio.h>

#include "display/muldiv.h"
#include "tests/wine/check.h"
#include "tests/wine/kernel_muldiv.h"

struct MulDivCase {
  int32_t a, b, c;
};

static const int32_t intMin = -2147483647 - 1;
static const MulDivCase cases[] = {
    {5, 1, 2},        {-5, 1, 2},      {5, -1, 2},     {-5, -1, 2},     {5, 1, -2},
    {3, 1, -2},       {1, 1, 3},       {2, 1, 3},      {-2, 1, 3},      {100, 3, 7},
    {0, -7, 3},       {7, 3, 0},       {0, 0, 0},      {-7, 3, 0},      {249, 240, 12288},
    {-249, 240, 12288}, {12288, 240, 12288}, {2147483647, 2147483647, 2147483647},
    {2147483647, 2, 1}, {65536, 65536, 1}, {-65536, 65536, 2}, {-65536, 65536, -2},
    {intMin, 1, 1},   {intMin, 1, -1},  {intMin, 1, 2},  {2147483647, 1, -1},
    {2147483647, 3, 2}, {-2147483647, 3, 4}, {1, 2147483647, 2147483647},
};

void CheckMulDivAgainstKernel() {
  for (const MulDivCase& k : cases) {
    int32_t game = MulDiv(k.a, k.b, k.c);
    int32_t kernel = KernelMulDiv(k.a, k.b, k.c);
    char what[128];
    snprintf(what, sizeof what, "MulDiv(%ld, %ld, %ld): game %ld, kernel %ld", (long)k.a,
             (long)k.b, (long)k.c, (long)game, (long)kernel);
    CHECK(game == kernel, what);
  }
}
