// Starts Korvanix.exe from beside this program, waits for its window of
// class Korvanix to be shown with the game's title and a client area,
// closes it with WM_CLOSE and checks that the program ends with exit code 0.
#include "tests/wine/game_process.h"

int main() {
  // Only a window that is visible counts: the window exists before it is
  // shown.
  PROCESS_INFORMATION game = {};
  HWND window = LaunchGame(&game);
  if (!window) return FinishChecks();
  CHECK(WaitForState(window, "Korvanix", 0), "the window title is Korvanix, not minimised");
  CHECK(WaitFor(5000,
                [window] {
                  RECT client = {0, 0, 0, 0};
                  GetClientRect(window, &client);
                  return client.right > 0 && client.bottom > 0;
                }),
        "the client area is not empty");
  CHECK(CloseGame(game, window) == 0, "the program ends after WM_CLOSE with exit code 0");
  return FinishChecks();
}
