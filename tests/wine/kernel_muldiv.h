// The kernel's own MulDiv, reached through a name of its own so that the
// game's MulDiv and the kernel's can be compared in one program.
#pragma once

#include <stdint.h>

int32_t KernelMulDiv(int32_t a, int32_t b, int32_t c);
