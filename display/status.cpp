// The status line pass of every frame tick.
#include "shell/commands.h"

void DrawStatusLine(GameWindow* window) {
  if (WindowIsMinimized(window)) return;
}
