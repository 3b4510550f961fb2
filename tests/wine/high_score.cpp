// A new high score survives a program that is ended by the system: the
// ship scores with real keys, New Game ends the game, and once the next
// game has begun the process is terminated without closing its window.
// "HiScore" must hold the score of the game that ended.
#include "tests/wine/game_process.h"

int main() {
  DeleteGameSettings();
  StoreGameNumber("LicenseRead", 1);
  StoreGameText("FieldSize", "8");  // asteroids within the shots' reach: see ship_keys
  PROCESS_INFORMATION game = {};
  HWND window = LaunchGame(&game);
  if (!window) return FinishChecks();
  CHECK(WaitForStatus(window, 5000, [](const Status& s) { return s.Score() == 0; }),
        "the first game starts with score 0");
  int scored = FireWhileTurning(window);
  CHECK(scored > 0, "the ship's shots score");

  // The score of the game that ends, as the status line shows it last
  // before the next game clears it.
  PostMessageA(window, WM_SYSCOMMAND, 200, 0);
  int last = scored;
  int begun = WaitForStatus(window, 10000, [&](const Status& s) {
    if (s.Score() > 0) last = s.Score();
    return s.Score() == 0 && s.Level() == 1;
  });
  CHECK(begun, "New Game: after GAME OVER the next game begins at level 01 with score 0");
  StoredValue stored = {REG_NONE, {}};
  for (int i = 0; i < 100 && stored.type == REG_NONE; i++, Sleep(50))
    stored = ReadGameValue("HiScore");
  TerminateProcess(game.hProcess, 9);
  WaitForSingleObject(game.hProcess, 5000);
  CloseHandle(game.hThread);
  CloseHandle(game.hProcess);

  stored = ReadGameValue("HiScore");
  char what[96];
  snprintf(what, sizeof what, "after the process is killed \"HiScore\" is the 32-bit value %d",
           last);
  CHECK(stored.IsNumber((DWORD)last), what);
  DeleteGameSettings();
  return FinishChecks();
}
