// The shim to the kernel's MulDiv: the only file of the comparison that
// sees <windows.h>.
#include <windows.h>

#include "tests/wine/kernel_muldiv.h"

int32_t KernelMulDiv(int32_t a, int32_t b, int32_t c) { return MulDiv(a, b, c); }
