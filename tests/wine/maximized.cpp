// A start with "Maximized" stored as 1 and the marker stored as the text
// "1": the notice still comes up and then stores the 32-bit marker, the
// window opens maximised although the program was started to show
// minimised, the frame shows the restore picture, and closing keeps the
// placement of the earlier normal window.
#include "tests/wine/game_process.h"

int main() {
  DeleteGameSettings();
  StoreGameText("LicenseRead", "1");
  StoreGameText("Maximized", "1");
  StoreGameText("WindowX", "50");
  StoreGameText("WindowY", "60");
  StoreGameText("WindowW", "500");
  StoreGameText("WindowH", "400");

  PROCESS_INFORMATION game = {};
  int started = StartGame(&game, SW_SHOWMINNOACTIVE);
  CHECK(started, "Korvanix.exe starts, asked to show minimised");
  if (!started) return FinishChecks();
  HWND notice = WaitForBox(game, "Korvanix License");
  CHECK(notice != nullptr, "a text \"1\" is no marker: the notice comes up");
  HWND window = WaitForGameWindow(game);
  CHECK(window != nullptr, "its window opens");
  if (notice) PressButton(notice, IDOK);
  if (!window) {
    CloseGame(game, nullptr);
    return FinishChecks();
  }
  CHECK(WaitFor(5000, [window] { return IsZoomed(window) && !IsIconic(window); }),
        "maximised, as stored, not minimised");
  int marked = 0;
  for (int i = 0; i < 100 && !marked; i++, Sleep(50))
    marked = ReadGameValue("LicenseRead").IsNumber(1);
  CHECK(marked, "dismissing it stores \"LicenseRead\" as the 32-bit value 1");

  // The frame is painted again when the notice gives the activation back.
  int tiles = 0;
  Picture shown = WaitForTiles(window, fixedCells, fixedCodes,
                               (int)(sizeof fixedCells / sizeof fixedCells[0]), &tiles);
  CHECK(tiles, "the status tiles show in the maximised caption bar");
  SaveBmp(shown, "maximized_window.bmp");
  FrameSizes f = SystemFrameSizes();
  Picture buttons = GameBitmap(90);
  CHECK(ShowsAt(shown, buttons, shown.width - f.frameY - buttons.width, f.frameY),
        "the minimise, restore and close picture is at the right");
  CHECK(ShowsAt(shown, GameBitmap(80), f.frameX + 1, f.frameY + 2), "the emblem at the left");
  CHECK(shown.At(shown.width / 2, f.frameY + f.caption + 1) == Rgb(GetSysColor(COLOR_BTNSHADOW)),
        "a shadow line under the caption instead of the client edge");

  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  CHECK(ReadGameValue("Maximized").IsText("1"), "\"Maximized\" stays 1");
  CHECK(ReadGameValue("WindowX").IsText("50") && ReadGameValue("WindowY").IsText("60") &&
            ReadGameValue("WindowW").IsText("500") && ReadGameValue("WindowH").IsText("400"),
        "the placement of the earlier normal window stays stored");
  CHECK(ReadGameValue("FieldSize").IsText("0"), "\"FieldSize\" is written");
  return FinishChecks();
}
