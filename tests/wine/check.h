// The checks of the Wine test programs: one line per check, a closing
// "N passed, N failed" line, and an exit code that is nonzero on failure.
#pragma once

#include <stdio.h>

inline int checksPassed;
inline int checksFailed;

#define CHECK(condition, what) CheckResult((condition) ? 1 : 0, what)

inline void CheckResult(int ok, const char* what) {
  printf("%s - %s\n", ok ? "ok" : "FAILED", what);
  fflush(stdout);
  if (ok)
    checksPassed++;
  else
    checksFailed++;
}

inline int FinishChecks() {
  printf("%d passed, %d failed\n", checksPassed, checksFailed);
  fflush(stdout);
  return checksFailed ? 1 : 0;
}
