// The boss disguise as someone passing by sees it: Esc leaves a minimised
// window titled "Windows Help" that shows the platform's own caption with
// the question-mark icon and none of the game's pictures; Esc again brings
// the game's painted frame and its tiles back. The minimise box minimises
// the same way under the game's own title.
#include "tests/wine/game_process.h"

enum { EMBLEM = 80 };

// The game's pictures that would give it away: every tile but the plain
// grey blank, and the emblem.
static std::vector<Picture> TellTalePictures() {
  std::vector<Picture> pictures;
  for (int code = TILE_FIRST + 1; code <= TILE_LAST; code++) pictures.push_back(GameBitmap(code));
  pictures.push_back(GameBitmap(EMBLEM));
  return pictures;
}

// Whether one of the pictures shows anywhere in the capture.
static int ShowsAnyOf(const Picture& shown, const std::vector<Picture>& pictures) {
  if (shown.width <= 0) return 0;
  for (const Picture& p : pictures)
    for (int y = 0; y + p.height <= shown.height; y++)
      for (int x = 0; x + p.width <= shown.width; x++)
        if (ShowsAt(shown, p, x, y)) return 1;
  return 0;
}

// Polls for up to five seconds until the minimised window shows none of
// the pictures; saves the last capture.
static int ShowsNoneOf(HWND window, const std::vector<Picture>& pictures, const char* file) {
  Picture shown;
  int clean = 0;
  for (int i = 0; i < 100 && !clean; i++) {
    if (i) Sleep(50);
    shown = CaptureWindow(window);
    clean = shown.width > 0 && !ShowsAnyOf(shown, pictures);
  }
  SaveBmp(shown, file);
  return clean;
}

// The question mark drawn at the small-icon size: the pixels that come out
// the same on black and on white are its opaque ones, the others are
// OFF_SCREEN.
static Picture SmallBossIcon() {
  Picture drawn;
  HMODULE module = LoadLibraryExA(GamePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  HICON icon = module ? (HICON)LoadImageA(module, MAKEINTRESOURCEA(20), IMAGE_ICON, cx, cy, 0)
                      : nullptr;
  if (icon) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    HGDIOBJ old = SelectObject(memory, bitmap);
    Picture on[2];
    for (int white = 0; white < 2; white++) {
      RECT all = {0, 0, cx, cy};
      FillRect(memory, &all, (HBRUSH)GetStockObject(white ? WHITE_BRUSH : BLACK_BRUSH));
      DrawIconEx(memory, 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL);
      on[white] = CopyFromDc(memory, 0, 0, cx, cy);
    }
    drawn = on[0];
    for (size_t i = 0; i < drawn.pixels.size(); i++)
      if (on[0].pixels[i] != on[1].pixels[i]) drawn.pixels[i] = OFF_SCREEN;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DestroyIcon(icon);
  }
  if (module) FreeLibrary(module);
  return drawn;
}

// Pixels of the capture in the icon's own colours, the greys left out: the
// platform draws the caption's icon at a size of its own, so its pixels are
// not the icon's one for one, but its yellows and browns show.
static int IconColoredPixels(const Picture& shown, const Picture& icon) {
  std::vector<uint32_t> colors;
  for (uint32_t p : icon.pixels) {
    int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
    if (p != OFF_SCREEN && !(r == g && g == b)) colors.push_back(p);
  }
  int n = 0;
  for (uint32_t p : shown.pixels)
    for (uint32_t c : colors)
      if (p == c) {
        n++;
        break;
      }
  return n;
}

// The painted frame is back: the emblem at the left and the tiles.
static int FrameIsBack(HWND window) {
  int tiles = 0;
  Picture shown = WaitForTiles(window, fixedCells, fixedCodes,
                               (int)(sizeof fixedCells / sizeof fixedCells[0]), &tiles);
  FrameSizes f = SystemFrameSizes();
  return tiles && ShowsAt(shown, GameBitmap(EMBLEM), f.frameX + 1, f.frameY + 2);
}

static void BossKey(HWND window, const std::vector<Picture>& pictures, const Picture& icon) {
  PostMessageA(window, WM_CHAR, 27, 0);
  CHECK(WaitForState(window, "Windows Help", 1), "Esc: minimised and titled \"Windows Help\"");
  CHECK(ShowsNoneOf(window, pictures, "boss_minimized.bmp"),
        "the minimised window shows none of the game's tiles, nor its emblem");
  CHECK(IconColoredPixels(CaptureWindow(window), icon) >= 12,
        "its caption shows the question-mark icon");
  PostMessageA(window, WM_CHAR, 27, 0);
  CHECK(WaitForState(window, "Korvanix", 0), "Esc again: restored and titled Korvanix");
  CHECK(FrameIsBack(window), "the painted frame and its tiles are back");
}

static void MinimizeBox(HWND window, const std::vector<Picture>& pictures, const Picture& icon) {
  PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  CHECK(WaitForState(window, "Korvanix", 1), "the minimise box: minimised, titled Korvanix");
  CHECK(ShowsNoneOf(window, pictures, "minimized.bmp"),
        "the minimised window shows none of the game's pictures either");
  CHECK(IconColoredPixels(CaptureWindow(window), icon) == 0,
        "nor the question mark, outside boss mode");
  ShowWindow(window, SW_RESTORE);
  CHECK(WaitForState(window, "Korvanix", 0), "restored");
  CHECK(FrameIsBack(window), "the painted frame and its tiles are back");
}

int main() {
  DeleteGameSettings();
  StoreGameNumber("LicenseRead", 1);
  PROCESS_INFORMATION game = {};
  HWND window = LaunchGame(&game);
  if (!window) return FinishChecks();
  std::vector<Picture> pictures = TellTalePictures();
  Picture icon = SmallBossIcon();
  CHECK(icon.width > 0, "the question-mark icon is among the program's resources");
  CHECK(FrameIsBack(window), "the game's frame shows its emblem and tiles");
  BossKey(window, pictures, icon);
  MinimizeBox(window, pictures, icon);
  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  return FinishChecks();
}
