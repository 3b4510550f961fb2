// The status line pass of every frame tick.
#include "player/collide.h"
#include "shell/commands.h"

void DrawStatusLine(GameWindow* window) {
  if (WindowIsMinimized(window)) return;  // the extra-life test waits too
  TestExtraLife();
}
