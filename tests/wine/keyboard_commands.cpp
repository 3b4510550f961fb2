// The keyboard commands in the real program, read off the caption's status
// tiles as a player sees them: F5 restarts at level 5 behind its banner,
// "+" and "n" change the field size, F10 pressed on the keyboard (a system
// key) starts level 10 and leaves the next keys working, and Esc hides the
// game as a minimised "Windows Help" with its frames stopped, until Esc or
// opening the window brings it back.
#include "tests/wine/game_process.h"

enum { LEVEL_TENS = 1, LEVEL_ONES = 2, SIZE_SIGN = 5, SIZE_DIGIT = 6, BLANK = 50, DIGIT0 = 54,
       PLUS = 69 };

// Polls until the cells show these codes; saves the capture when it does.
static int ShowsCells(HWND window, std::initializer_list<int> cells,
                      std::initializer_list<int> codes, const char* picture = nullptr) {
  std::vector<int> c(cells), k(codes);
  int shown = 0;
  Picture capture = WaitForTiles(window, c.data(), k.data(), (int)c.size(), &shown);
  if (shown && picture) SaveBmp(capture, picture);
  if (!shown) PrintStatus(ReadStatus(window));
  return shown;
}

static int ShowsLevel(HWND window, int level, const char* picture = nullptr) {
  return ShowsCells(window, {LEVEL_TENS, LEVEL_ONES}, {DIGIT0 + level / 10, DIGIT0 + level % 10},
                    picture);
}


// Pixels of pure blue in the client area: only the level banner's letters
// are drawn in it.
static int CountBluePixels(HWND window) {
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  Picture shown = CopyFromDc(dc, 0, 0, client.right, client.bottom);
  ReleaseDC(window, dc);
  int blue = 0;
  for (uint32_t p : shown.pixels) blue += p == 0x0000ff;
  return blue;
}

// Polls until the banner's letters show: the frame that draws them comes
// just after the status line of the same tick.
static int ShowsBlueLetters(HWND window) {
  return WaitFor(5000, [window] { return CountBluePixels(window) > 20; });
}

static void ChosenLevel(HWND window) {
  PostMessageA(window, WM_KEYDOWN, VK_F5, 0);
  // While the banner is up the level about to begin is one less, with the
  // score cleared; then level 5 starts.
  CHECK(ShowsCells(window, {LEVEL_ONES, 9, 15}, {DIGIT0 + 4, DIGIT0, DIGIT0}, "f5_banner.bmp"),
        "F5: the status line shows level 04 and score 0000000 under the banner");
  CHECK(ShowsBlueLetters(window), "the LEVEL 5 banner is written in blue");
  PostMessageA(window, WM_KEYDOWN, VK_F9, 0);  // ignored while the banner is up
  CHECK(ShowsLevel(window, 5), "after the banner level 05 begins, not level 09");
  Sleep(500);
  CHECK(ShowsLevel(window, 5), "and stays");
}

// A level key sent again and again until the level under its banner (one
// less) shows: the presses that come while an earlier banner is pending
// are swallowed.
template <typename Press>
static int ChooseLevel(HWND window, int level, Press press) {
  for (int attempt = 0; attempt < 16; attempt++) {
    press();
    if (ShowsLevel(window, level - 1)) return 1;
  }
  return 0;
}

static void FieldSizes(HWND window) {
  PostMessageA(window, WM_CHAR, '+', 0);  // the size keys are not blocked by a banner
  CHECK(ShowsCells(window, {SIZE_SIGN, SIZE_DIGIT}, {PLUS, DIGIT0 + 1}, "size_plus.bmp"),
        "\"+\": the status line shows size +1");
  CHECK(ShowsLevel(window, 1), "a new game at level 01 follows the SIZE banner");
  PostMessageA(window, WM_CHAR, 'n', 0);
  CHECK(ShowsCells(window, {SIZE_SIGN, SIZE_DIGIT}, {BLANK, DIGIT0}), "\"n\": size 0 again");
}

// F10 as a player presses it: Windows sends it as a system key, which
// would put the window into menu mode, where the next F-key and "+" go to
// the menu instead of the game.
static void SystemF10(HWND window) {
  auto pressF10 = [] {
    SendKey(VK_F10, 1);
    SendKey(VK_F10, 0);
  };
  CHECK(ChooseLevel(window, 10, pressF10), "F10 from the keyboard: level 09 under the banner");
  CHECK(ShowsLevel(window, 10), "then level 10 begins");
  SendKey(VK_F3, 1);
  SendKey(VK_F3, 0);
  CHECK(ShowsLevel(window, 2), "F3 from the keyboard right after works: level 02 under the banner");
  SendKey(VK_ADD, 1);
  SendKey(VK_ADD, 0);
  CHECK(ShowsCells(window, {SIZE_SIGN, SIZE_DIGIT}, {PLUS, DIGIT0 + 1}),
        "and so does \"+\" from the keyboard: size +1");
  PostMessageA(window, WM_CHAR, 'n', 0);
  CHECK(ShowsCells(window, {SIZE_SIGN, SIZE_DIGIT}, {BLANK, DIGIT0}), "\"n\": size 0 again");
  CHECK(ShowsLevel(window, 1), "a new game at level 01 follows the SIZE banner");
}

static void BossKey(HWND window) {
  // A banner whose letters are still alive when the game is hidden: with
  // the frames stopped they are still there when it comes back, although
  // the banner's timer fired meanwhile.
  auto postF3 = [window] { PostMessageA(window, WM_KEYDOWN, VK_F3, 0); };
  CHECK(ChooseLevel(window, 3, postF3), "F3 once the size banner is over: level 02");
  PostMessageA(window, WM_CHAR, 27, 0);
  CHECK(WaitForState(window, "Windows Help", 1), "Esc: minimised and titled \"Windows Help\"");
  // Game time that would have ended the banner and its letters (2.5 s and
  // 2 s) had the frames been running: it passes unseen, the window hidden.
  Sleep(3500);
  PostMessageA(window, WM_CHAR, 27, 0);
  CHECK(WaitForState(window, "Korvanix", 0), "Esc again: restored and titled Korvanix");
  CHECK(ShowsLevel(window, 3, "boss_back.bmp"), "the banner ended while hidden: level 03");
  CHECK(ShowsBlueLetters(window), "the banner's letters did not move on while hidden");

  PostMessageA(window, WM_CHAR, 27, 0);
  CHECK(WaitForState(window, "Windows Help", 1), "Esc hides the game again");
  ShowWindow(window, SW_RESTORE);
  CHECK(WaitForState(window, "Korvanix", 0), "opening the window brings the game back");
  RepaintFrame(window);
  CHECK(ShowsLevel(window, 3), "and its frames run again");
}

int main() {
  DeleteGameSettings();
  StoreGameNumber("LicenseRead", 1);
  PROCESS_INFORMATION game = {};
  HWND window = LaunchGame(&game);
  if (!window) return FinishChecks();
  CHECK(ShowsLevel(window, 1, "first_game.bmp"), "the first game is at level 01");
  ChosenLevel(window);
  FieldSizes(window);
  SystemF10(window);
  BossKey(window);
  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  CHECK(ReadGameValue("FieldSize").IsText("0"), "\"FieldSize\" is written back as 0");
  return FinishChecks();
}
