// The comparison of the game's MulDiv with the kernel's over a table of
// cases.
#pragma once

void CheckMulDivAgainstKernel();
