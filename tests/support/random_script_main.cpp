// korvanix-random-script SEED FRAMES: the test support's random script of
// play as a script file for korvanix-sim, for long comparisons of two
// builds (tools/compare-sim.sh).
#include <stdio.h>
#include <stdlib.h>

#include "tests/support/random_script.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: korvanix-random-script SEED FRAMES\n");
    return 2;
  }
  uint64_t seed = strtoull(argv[1], nullptr, 10), frames = strtoull(argv[2], nullptr, 10);
  static const char* const names[] = {"hold", "keydown", "char", "command"};
  for (const SimEvent& e : RandomScript(seed, frames)) {
    printf("%llu %s", (unsigned long long)e.frame, names[e.kind]);
    if (e.kind == EVENT_HOLD)
      for (uint8_t key : e.keys) printf(" %u", key);
    else
      printf(" %u", e.code);
    putchar('\n');
  }
  return ferror(stdout) ? 1 : 0;
}
