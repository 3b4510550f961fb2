// window_state.exe: prints how the running game's window stands, one line
// of fields for the shell tests of the real program under a window
// manager: its title, whether it is minimised, its rectangle and client
// size, the frame's measures on this display, and the status line's tile
// codes as the screen shows them (0 where no tile shows). Exit 1 when no
// game window is there.
#include "tests/wine/game_process.h"

int main() {
  HWND window = FindWindowA("Korvanix", nullptr);
  if (!window) return 1;
  char title[64] = "";
  GetWindowTextA(window, title, sizeof title);
  RECT bounds = {0, 0, 0, 0}, client = {0, 0, 0, 0};
  GetWindowRect(window, &bounds);
  GetClientRect(window, &client);
  POINT clientAt = {0, 0};
  ClientToScreen(window, &clientAt);
  FrameSizes f = SystemFrameSizes();
  printf("title=%s|iconic=%d|window=%ld,%ld,%ld,%ld|client=%ld,%ld,%ld,%ld|frame=%d,%d,%d,%d|status=",
         title, IsIconic(window) ? 1 : 0, bounds.left, bounds.top, bounds.right - bounds.left,
         bounds.bottom - bounds.top, clientAt.x - bounds.left, clientAt.y - bounds.top,
         client.right, client.bottom, f.frameX, f.frameY, f.caption,
         GetSystemMetrics(SM_CXEDGE));
  Status status = IsIconic(window) ? Status{} : ReadStatus(window);
  for (int i = 0; i < CELL_COUNT; i++) printf(i ? ",%d" : "%d", status.codes[i]);
  printf("|level=%d\n", status.Level());
  return 0;
}
