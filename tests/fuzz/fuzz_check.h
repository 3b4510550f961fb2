// The fuzz targets' check: a failed one names its line and condition on
// standard error (seen when the saved input is run again) and stops the
// target as a crash, so libFuzzer keeps the input.
#pragma once

#include <stdio.h>

[[noreturn]] __attribute__((noinline)) inline void FuzzCheckFailed(const char* what, int line) {
  fprintf(stderr, "fuzz check failed at line %d: %s\n", line, what);
  __builtin_trap();
}

#define CHECK(condition) \
  ((condition) ? (void)0 : FuzzCheckFailed(#condition, __LINE__))
