// The ship flown by the real key state: this program presses the default
// control keys with SendInput, as a player's keyboard does, and reads the
// result off the caption's status tiles. Space held with Left turns the
// ship round while it fires until the shots hit something and the score
// grows; then Tab raises a shield (one charge fewer) and S sets off a
// smartbomb (one bomb fewer). The field is zoomed in all the way
// ("FieldSize" 8) so that the shots reach across most of it and an asteroid
// comes into their range within seconds, wherever the level's asteroids
// happened to start.
#include "tests/wine/game_process.h"

enum { CELL_LEVEL = 1, CELL_SIZE_SIGN = 5, CELL_SIZE_DIGIT = 6, CELL_SCORE = 9, CELL_LIVES = 17,
       CELL_SHIELDS = 22, CELL_BOMBS = 27, CELL_COUNT = 32 };
enum { TILE_FIRST = 50, TILE_LAST = 69, TILE_BLANK = 50, TILE_DIGIT0 = 54, TILE_MORE = 64,
       TILE_PLUS = 69 };

// What the status line shows: the tile code in each cell, 0 where no tile
// matches (not drawn yet, or covered).
struct Status {
  int codes[CELL_COUNT];
  int Digits(int first, int count) const {
    int value = 0;
    for (int i = first; i < first + count; i++) {
      if (codes[i] < TILE_DIGIT0 || codes[i] > TILE_DIGIT0 + 9) return -1;
      value = value * 10 + codes[i] - TILE_DIGIT0;
    }
    return value;
  }
  int Level() const { return Digits(CELL_LEVEL, 2); }
  int Score() const { return Digits(CELL_SCORE, 7); }
  // A five-cell count group: the tiles, then blanks; -1 if it reads otherwise.
  int Count(int first, int code) const {
    int n = 0;
    while (n < 5 && codes[first + n] == code) n++;
    if (n == 4 && codes[first + 4] == TILE_MORE) return 6;
    for (int i = first + n; i < first + 5; i++)
      if (codes[i] != TILE_BLANK) return -1;
    return n;
  }
  int Lives() const { return Count(CELL_LIVES, 53); }
  int Shields() const { return Count(CELL_SHIELDS, 66); }
  int Bombs() const { return Count(CELL_BOMBS, 51); }
};

static std::vector<Picture> tiles;

static Status ReadStatus(HWND window) {
  if (tiles.empty())
    for (int code = TILE_FIRST; code <= TILE_LAST; code++) tiles.push_back(GameBitmap(code));
  Picture shown = CaptureWindow(window);
  POINT origin = StatusOrigin(SystemFrameSizes());
  Status status = {};
  for (int cell = 0; cell < CELL_COUNT; cell++)
    for (int code = TILE_FIRST; code <= TILE_LAST && !status.codes[cell]; code++)
      if (ShowsAt(shown, tiles[code - TILE_FIRST], origin.x + 16 * cell, origin.y))
        status.codes[cell] = code;
  return status;
}

static void PrintStatus(const Status& status) {
  printf("status cells:");
  for (int code : status.codes) printf(" %d", code);
  printf("\n");
}

// Polls the status line for up to `milliseconds` until `shows` holds.
template <typename Test>
static int WaitForStatus(HWND window, int milliseconds, Test shows, Status* last = nullptr) {
  DWORD start = GetTickCount();
  for (;;) {
    Status status = ReadStatus(window);
    if (last) *last = status;
    if (shows(status)) return 1;
    if (GetTickCount() - start > (DWORD)milliseconds) return 0;
    Sleep(50);
  }
}

// One key going down or up, as the keyboard driver reports it.
static void SendKey(WORD virtualKey, int down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = (WORD)MapVirtualKeyA(virtualKey, 0);
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) |
                     (virtualKey == VK_LEFT ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &input, sizeof input);
}

static const WORD usedKeys[] = {VK_TAB, 'S', VK_SPACE, VK_LEFT};

static void ReleaseKeys() {
  for (WORD key : usedKeys) SendKey(key, 0);
}

// Holds a key until the status shows its effect (or eight seconds pass),
// then lets it go: one use, however the frames fall against the press.
template <typename Test>
static int PressUntil(HWND window, WORD key, Test shows) {
  SendKey(key, 1);
  Status last;
  int shown = WaitForStatus(window, 8000, shows, &last);
  SendKey(key, 0);
  if (!shown) PrintStatus(last);
  return shown;
}

// Holds Space and Left for up to twenty seconds until the score grows
// between two readings that show the same lives: points from the shots.
// (An asteroid that crashes into the ship scores too, but takes a life in
// the same frame.) Returns the score then, or -1.
static int FireWhileTurning(HWND window) {
  SendKey(VK_SPACE, 1);
  SendKey(VK_LEFT, 1);
  Status before = ReadStatus(window);
  int scored = -1;
  DWORD start = GetTickCount();
  while (scored < 0 && GetTickCount() - start < 20000) {
    Sleep(100);
    Status now = ReadStatus(window);
    int score = now.Score(), lives = now.Lives();
    if (score < 0 || lives < 0) continue;  // a reading between two draws
    if (score > before.Score() && before.Score() >= 0 && lives == before.Lives()) scored = score;
    before = now;
  }
  SendKey(VK_LEFT, 0);
  SendKey(VK_SPACE, 0);
  return scored;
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

  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  DeleteGameSettings();
  return FinishChecks();
}
