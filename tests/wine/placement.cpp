// Stored placements that would put the window off every screen or make it
// too small to use: the window opens where a new window opens instead, and
// closing it stores where it really was. A good placement is kept to the
// pixel.
#include "tests/wine/game_process.h"

// Forty characters, more than the 31 that fit the settings store's 32-byte text buffer with their
// end, so reading it as a text fails.
static const char longText[] = "1234567890123456789012345678901234567890";  // unreadable

struct Case {
  const char* what;
  const char *x, *y, *w, *h;  // nullptr: not stored
  // 1 when the window must open exactly at x, y, w, h; 0 when it must open at the default
  // placement instead.
  int kept;
};

static const Case cases[] = {
    {"\"WindowX\" 2147483647", "2147483647", "60", "500", "400", 0},
    {"\"WindowY\" -100000", "50", "-100000", "500", "400", 0},
    {"\"WindowW\" and \"WindowH\" not numbers", "50", "60", "wide", "high", 0},
    {"an unreadable \"WindowY\"", "50", longText, "500", "400", 0},
    {"a good placement", "50", "60", "500", "400", 1},
};

// Where a new window of the game's styles opens: the platform's default.
static RECT DefaultPlacement() {
  // CW_USEDEFAULT is honoured only for overlapped windows, hence the style. Without WS_VISIBLE the
  // probe never appears on the screen.
  HWND probe = CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  // If the probe cannot be made this stays all zero, and its width of 0 then fails the desktop
  // check in main.
  RECT r = {0, 0, 0, 0};
  GetWindowRect(probe, &r);
  DestroyWindow(probe);
  return r;
}

static int SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static void Store(const char* name, const char* text) {
  if (text) StoreGameText(name, text);
}

static std::string Decimal(long value) { return std::to_string(value); }

// Runs one case from a clean store, because closing the game writes the placement back and would
// otherwise leak into the next case. The marker is stored as a number so that the license notice
// stays away.
static void Run(const Case& c, const RECT& defaultPlace) {
  DeleteGameSettings();
  StoreGameNumber("LicenseRead", 1);
  Store("WindowX", c.x);
  Store("WindowY", c.y);
  Store("WindowW", c.w);
  Store("WindowH", c.h);
  PROCESS_INFORMATION game = {};
  if (!StartGame(&game)) {
    CHECK(0, "Korvanix.exe starts");
    return;
  }
  HWND window = WaitForGameWindow(game);
  char what[160];
  snprintf(what, sizeof what, "%s: the game window opens", c.what);
  CHECK(window != nullptr, what);
  if (!window) {
    CloseGame(game, nullptr);
    return;
  }
  RECT shown = {0, 0, 0, 0};
  GetWindowRect(window, &shown);
  // Size is turned into edges: 50, 60, 500, 400 gives (50,60)-(550,460). It is compared only when
  // the case is kept.
  RECT stored = {atoi(c.x), atoi(c.y), atoi(c.x) + atoi(c.w), atoi(c.y) + atoi(c.h)};
  snprintf(what, sizeof what, "%s: %s (%ld,%ld)-(%ld,%ld)", c.what,
           c.kept ? "opens exactly there" : "opens where a new window opens", shown.left,
           shown.top, shown.right, shown.bottom);
  CHECK(SameRect(shown, c.kept ? stored : defaultPlace), what);
  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  snprintf(what, sizeof what, "%s: closing stores the placement the window had", c.what);
  // Expected values come from the window as measured, not from the case, so bad stored values must
  // have been replaced.
  CHECK(ReadGameValue("WindowX").IsText(Decimal(shown.left).c_str()) &&
            ReadGameValue("WindowY").IsText(Decimal(shown.top).c_str()) &&
            ReadGameValue("WindowW").IsText(Decimal(shown.right - shown.left).c_str()) &&
            ReadGameValue("WindowH").IsText(Decimal(shown.bottom - shown.top).c_str()),
        what);
}

int main() {
  RECT defaultPlace = DefaultPlacement();
  FrameSizes f = SystemFrameSizes();
  // The frame may hang over the edge: with a frame 4 wide, a left of -4 still passes.
  int onDesktop = defaultPlace.left + f.frameX >= 0 && defaultPlace.top + f.frameY >= 0 &&
                  defaultPlace.right - defaultPlace.left >= GetSystemMetrics(SM_CXMIN);
  CHECK(onDesktop, "a new window opens on the desktop");
  for (const Case& c : cases) Run(c, defaultPlace);
  DeleteGameSettings();
  return FinishChecks();
}
