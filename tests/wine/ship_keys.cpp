// The ship flown by the real key state: this program presses the default
// control keys with SendInput, as a player's keyboard does, and reads the
// result off the caption's status tiles. Space held with Left turns the
// ship round while it fires until the shots hit something and the score
// grows; then Tab raises a shield (one charge fewer) and S sets off a
// smartbomb (one bomb fewer). The field is zoomed in all the way
// ("FieldSize" 8) so that the shots reach across most of it and an asteroid
// comes into their range within seconds, wherever the level's asteroids
// happened to start. Last, Tab and S held while a window of this program
// is the active one reach no control of the game.
#include "tests/wine/game_process.h"

static const WORD usedKeys[] = {VK_TAB, 'S', VK_SPACE, VK_LEFT};

static void ReleaseKeys() {
  for (WORD key : usedKeys) SendKey(key, 0);
}

// Holds a key until the status shows its effect (or twenty seconds pass),
// then lets it go: one use, however the frames fall against the press. On
// the zoomed-in field the ship may crash twice meanwhile, and each crash
// keeps the keys unread for 4 s of "GET READY" and 1.5 s of protection:
// eight seconds were seen to fall short.
template <typename Test>
static int PressUntil(HWND window, WORD key, Test shows) {
  SendKey(key, 1);
  Status last;
  int shown = WaitForStatus(window, 20000, shows, &last);
  SendKey(key, 0);
  if (!shown) {
    PrintStatus(last);
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    Picture a = CaptureWindow(window);
    Sleep(1000);
    Picture b = CaptureWindow(window);
    int changed = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i++)
      changed += a.pixels[i] != b.pixels[i];
    printf("title \"%s\", minimised %d, active %d, pixels changed in 1 s: %d\n", title,
           IsIconic(window) != 0, GetForegroundWindow() == window, changed);
    PrintStatus(ReadStatus(window));
    SaveBmp(b, "ship_keys_failed.bmp");
  }
  return shown;
}

// Polls for up to five seconds until the window is the active one.
static int MakeForeground(HWND window) {
  for (int i = 0; i < 100; i++) {
    if (GetForegroundWindow() == window) return 1;
    SetForegroundWindow(window);
    Sleep(50);
  }
  return 0;
}

// Tab and S held for two seconds (forty frames, enough for a shield and a
// smartbomb) while a window of this program is active: the game's shields
// and bombs must not go down. A crash in the meantime gives 3 of each
// again, which is no use of a key either. This comes last: once this
// window has been closed, Wine now and then (1 run in 20) left the game in
// front without its key state, so that Tab held for 20 s raised no shield.
static void KeysForAnotherWindow(HWND game) {
  HWND other = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               40, 40, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
  CHECK(other && MakeForeground(other), "another window becomes the active one");
  Status before = {}, after = {};
  WaitForStatus(game, 5000, [](const Status& s) { return s.Shields() >= 0 && s.Bombs() >= 0; },
                &before);
  SendKey(VK_TAB, 1);
  SendKey('S', 1);
  DWORD start = GetTickCount();
  int kept = 1;
  while (kept && GetTickCount() - start < 2000) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(50);
    after = ReadStatus(game);
    if (after.Shields() >= 0 && after.Bombs() >= 0)
      kept = after.Shields() >= before.Shields() && after.Bombs() >= before.Bombs();
  }
  SendKey('S', 0);
  SendKey(VK_TAB, 0);
  if (!kept) PrintStatus(after);
  CHECK(before.Shields() >= 0 && kept,
        "keys held in another program's window use no shield and no smartbomb");
  if (other) DestroyWindow(other);
}

int main() {
  DeleteGameSettings();
  StoreGameNumber("LicenseRead", 1);
  StoreGameText("FieldSize", "8");
  PROCESS_INFORMATION game = {};
  int started = StartGame(&game);
  CHECK(started, "Korvanix.exe starts");
  if (!started) return FinishChecks();
  HWND window = WaitForGameWindow(game);
  CHECK(window != nullptr, "the game window opens without the first-run notice");
  if (!window) {
    TerminateProcess(game.hProcess, 1);
    return FinishChecks();
  }
  ReleaseKeys();

  Status status;
  int fresh = WaitForStatus(window, 5000,
                            [](const Status& s) {
                              return s.Level() == 1 && s.codes[CELL_SIZE_SIGN] == TILE_PLUS &&
                                     s.codes[CELL_SIZE_DIGIT] == TILE_DIGIT0 + 8 &&
                                     s.Score() == 0 && s.Lives() == 3 && s.Shields() == 3 &&
                                     s.Bombs() == 3;
                            },
                            &status);
  CHECK(fresh, "a game starts on level 1 at size 8 with score 0, 3 lives, 3 shields, 3 bombs");
  if (!fresh) PrintStatus(status);

  int score = FireWhileTurning(window);
  char what[96];
  snprintf(what, sizeof what, "Space and Left held: the turning ship's shots score (%d points)",
           score);
  CHECK(score > 0, what);

  // A ship that has crashed reads no keys until "GET READY" ends, 4 s on,
  // and then comes back with 3 shields and 3 bombs: each press waits for it.
  CHECK(PressUntil(window, VK_TAB, [](const Status& s) { return s.Shields() == 2; }),
        "Tab raises the shield: two shields are left");
  CHECK(PressUntil(window, 'S', [](const Status& s) { return s.Bombs() == 2; }),
        "S sets off a smartbomb: two bombs are left");
  ReleaseKeys();
  KeysForAnotherWindow(window);

  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  DeleteGameSettings();
  return FinishChecks();
}
