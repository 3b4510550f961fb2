// The first start of Korvanix.exe with no settings at all: the window opens
// normal at the platform's place, the licence notice comes up over a game
// that already runs, the painted frame and the status tiles show in the
// caption bar, dismissing the notice stores the marker, the boss key hides
// the game and opening the window brings it back, and closing the window
// writes the field size and the placement back and ends with 0.
#include "tests/wine/game_process.h"

// The painted frame of a normal window: the two outer bevels, the
// button-face ground, the sunken client edge, the emblem and the buttons.
static void CheckFrame(const Picture& shown, const FrameSizes& f) {
  int W = shown.width, H = shown.height;
  uint32_t light = Rgb(GetSysColor(COLOR_3DLIGHT));
  uint32_t highlight = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
  uint32_t shadow = Rgb(GetSysColor(COLOR_BTNSHADOW));
  uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
  CHECK(shown.At(0, 0) == light && shown.At(W / 2, 0) == light && shown.At(0, H / 2) == light,
        "the outer bevel is light at the top and left");
  CHECK(shown.At(W - 1, 0) == 0 && shown.At(W - 1, H - 1) == 0 && shown.At(0, H - 1) == 0 &&
            shown.At(W / 2, H - 1) == 0 && shown.At(W - 1, H / 2) == 0,
        "the outer bevel is black at the bottom, the right and three corners");
  CHECK(shown.At(1, 1) == highlight && shown.At(W - 2, H - 2) == shadow,
        "the inner bevel is highlight and shadow");
  CHECK(shown.At(W / 2, 2) == face && shown.At(2, H / 2) == face,
        "the caption band and the side strips are button face");
  int top = f.frameY + f.caption;
  CHECK(shown.At(f.frameX, top) == shadow && shown.At(f.frameX + 1, top + 1) == 0 &&
            shown.At(W - 1 - f.frameX, H - 1 - f.frameY) == highlight,
        "the client edge is sunk in shadow, black and highlight");
  CHECK(ShowsAt(shown, GameBitmap(80), f.frameX + 1, f.frameY + 2),
        "the emblem is at the left of the caption bar");
  Picture buttons = GameBitmap(91);
  CHECK(ShowsAt(shown, buttons, W - f.frameY - buttons.width, f.frameY),
        "the minimise, maximise and close picture is at the right");
}


// Esc hides the game as a minimised "Windows Help"; opening the window
// again leaves boss mode before it opens.
static void CheckBossKey(HWND window) {
  PostMessageA(window, WM_CHAR, 27, 0);
  CHECK(WaitForState(window, "Windows Help", 1), "Esc hides the game as \"Windows Help\"");
  ShowWindow(window, SW_RESTORE);
  CHECK(WaitForState(window, "Korvanix", 0), "opening it again brings back the title");
}

int main() {
  DeleteGameSettings();
  PROCESS_INFORMATION game = {};
  int started = StartGame(&game);
  CHECK(started, "Korvanix.exe starts");
  if (!started) return FinishChecks();

  HWND notice = WaitForBox(game, "Korvanix License");
  CHECK(notice != nullptr, "the first-run notice \"Korvanix License\" comes up");
  HWND window = FindGameWindow(game.dwProcessId, "Korvanix", "Korvanix");
  CHECK(window != nullptr, "the game window is open behind it");
  if (!window) window = WaitForGameWindow(game);
  if (!window) {
    if (notice) PressButton(notice, IDOK);
    CloseGame(game, nullptr);
    return FinishChecks();
  }
  CHECK(!IsZoomed(window) && !IsIconic(window), "the window opens normal");
  CHECK(ReadGameValue("LicenseRead").type == REG_NONE, "no marker while the notice is open");

  // Tiles show only if frames run behind the notice; and after every
  // repaint of the frame the next tick draws all of them again.
  const int cellCount = (int)(sizeof fixedCells / sizeof fixedCells[0]);
  int tiles = 0;
  WaitForTiles(window, fixedCells, fixedCodes, cellCount, &tiles);
  CHECK(tiles, "the status tiles are drawn behind the notice");
  RepaintFrame(window);
  Picture shown = WaitForTiles(window, fixedCells, fixedCodes, cellCount, &tiles);
  CHECK(tiles, "a repaint of the frame is followed by all the tiles again");
  SaveBmp(shown, "first_run_window.bmp");
  CheckFrame(shown, SystemFrameSizes());

  if (notice) PressButton(notice, IDOK);
  CHECK(notice && WaitUntilGone(notice), "OK dismisses the notice");
  int marked = 0;
  for (int i = 0; i < 100 && !marked; i++, Sleep(50))
    marked = ReadGameValue("LicenseRead").IsNumber(1);
  CHECK(marked, "\"LicenseRead\" is then the 32-bit value 1");

  CheckBossKey(window);

  RECT bounds = {0, 0, 0, 0};
  GetWindowRect(window, &bounds);
  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  char text[16];
  CHECK(ReadGameValue("FieldSize").IsText("0"), "\"FieldSize\" is written as 0");
  CHECK(ReadGameValue("Maximized").IsText("0"), "\"Maximized\" is written as 0");
  snprintf(text, sizeof text, "%ld", bounds.left);
  CHECK(ReadGameValue("WindowX").IsText(text), "\"WindowX\" is the left edge");
  snprintf(text, sizeof text, "%ld", bounds.top);
  CHECK(ReadGameValue("WindowY").IsText(text), "\"WindowY\" is the top edge");
  snprintf(text, sizeof text, "%ld", bounds.right - bounds.left);
  CHECK(ReadGameValue("WindowW").IsText(text), "\"WindowW\" is the width");
  snprintf(text, sizeof text, "%ld", bounds.bottom - bounds.top);
  CHECK(ReadGameValue("WindowH").IsText(text), "\"WindowH\" is the height");
  CHECK(ReadGameValue("HiScore").type == REG_NONE, "no \"HiScore\" without a high score");
  return FinishChecks();
}
