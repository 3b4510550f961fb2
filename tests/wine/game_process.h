// Driving the real Korvanix.exe from a test program under Wine: its
// settings key in the registry, starting it beside this program, finding
// its windows by class, caption and process, reading the screen back over
// a window, the program's own pictures to compare with, and closing it.
#pragma once

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/memory_dc.h"

static const char gameKeyPath[] = "SOFTWARE\\Games\\Korvanix";

// ---- The settings key ----

inline void DeleteGameSettings() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, gameKeyPath); }

inline void StoreGameValue(const char* name, DWORD type, const void* bytes, DWORD length) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, gameKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), length);
  RegCloseKey(key);
}

inline void StoreGameText(const char* name, const char* text) {
  StoreGameValue(name, REG_SZ, text, (DWORD)strlen(text) + 1);
}

inline void StoreGameNumber(const char* name, DWORD value) {
  StoreGameValue(name, REG_DWORD, &value, sizeof value);
}

// A stored value: its type and bytes; type REG_NONE when it is missing.
struct StoredValue {
  DWORD type;
  std::vector<unsigned char> bytes;
  std::string Text() const { return bytes.empty() ? "" : std::string((const char*)bytes.data()); }
  int IsNumber(DWORD value) const {
    return type == REG_DWORD && bytes.size() == 4 && memcmp(bytes.data(), &value, 4) == 0;
  }
  int IsText(const char* text) const { return type == REG_SZ && Text() == text; }
};

inline StoredValue ReadGameValue(const char* name) {
  StoredValue value = {REG_NONE, {}};
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, gameKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return value;
  unsigned char bytes[256];
  DWORD type = REG_NONE, length = sizeof bytes - 1;
  if (RegQueryValueExA(key, name, nullptr, &type, bytes, &length) == ERROR_SUCCESS) {
    bytes[length] = 0;
    value.type = type;
    value.bytes.assign(bytes, bytes + length);
  }
  RegCloseKey(key);
  return value;
}

// ---- The program ----

inline std::string GamePath() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string result(path, length);
  size_t slash = result.rfind('\\');
  return result.substr(0, slash == std::string::npos ? 0 : slash + 1) + "Korvanix.exe";
}

// Starts Korvanix.exe with the given show command in its start-up
// information (-1: none).
inline int StartGame(PROCESS_INFORMATION* started, int showCommand = -1) {
  std::string path = GamePath();
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (showCommand >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = (WORD)showCommand;
  }
  return CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, started) != 0;
}

struct WindowSearch {
  DWORD processId;
  const char* className;
  const char* caption;  // nullptr: any
  HWND found;
};

inline BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  char text[256] = "";
  GetClassNameA(window, text, sizeof text);
  if (strcmp(text, search->className) != 0) return TRUE;
  GetWindowTextA(window, text, sizeof text);
  if (search->caption && strcmp(text, search->caption) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

inline HWND FindGameWindow(DWORD processId, const char* className, const char* caption) {
  WindowSearch search = {processId, className, caption, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls for a visible top-level window of the process for up to ten
// seconds; gives up early when the process ends.
inline HWND WaitForWindow(const PROCESS_INFORMATION& game, const char* className,
                          const char* caption) {
  for (int i = 0; i < 200; i++) {
    HWND found = FindGameWindow(game.dwProcessId, className, caption);
    if (found) return found;
    if (WaitForSingleObject(game.hProcess, 50) == WAIT_OBJECT_0) break;
  }
  return nullptr;
}

inline HWND WaitForGameWindow(const PROCESS_INFORMATION& game) {
  return WaitForWindow(game, "Korvanix", nullptr);
}

inline HWND WaitForBox(const PROCESS_INFORMATION& game, const char* caption) {
  return WaitForWindow(game, "#32770", caption);
}

// Polls every 50 ms for up to `milliseconds` until the test holds: a state
// that another process brings about is waited for, never assumed.
template <typename Test>
inline int WaitFor(int milliseconds, Test holds) {
  DWORD start = GetTickCount();
  for (;;) {
    if (holds()) return 1;
    if (GetTickCount() - start > (DWORD)milliseconds) return 0;
    Sleep(50);
  }
}

// Polls for up to five seconds until the window is gone.
inline int WaitUntilGone(HWND window) {
  for (int i = 0; i < 100; i++) {
    if (!IsWindow(window) || !IsWindowVisible(window)) return 1;
    Sleep(50);
  }
  return 0;
}

// Polls for up to five seconds for the window's title and minimised state.
inline int WaitForState(HWND window, const char* title, int minimized) {
  for (int i = 0; i < 100; i++) {
    char text[64] = "";
    GetWindowTextA(window, text, sizeof text);
    if (strcmp(text, title) == 0 && (IsIconic(window) != 0) == minimized) return 1;
    Sleep(50);
  }
  return 0;
}

// A push-button command to a dialog or message box, as a plain click sends.
inline void PressButton(HWND box, int id) {
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(box, id));
}

struct ChildTexts {
  std::vector<std::string> texts;
};

inline BOOL CALLBACK CollectText(HWND child, LPARAM data) {
  char text[4096] = "";
  GetWindowTextA(child, text, sizeof text);
  reinterpret_cast<ChildTexts*>(data)->texts.push_back(text);
  return TRUE;
}

// Whether any child window of the box shows exactly this text.
inline int BoxShowsText(HWND box, const char* text) {
  ChildTexts found;
  EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&found));
  for (const std::string& t : found.texts)
    if (t == text) return 1;
  return 0;
}

inline std::string ItemText(HWND box, int id) {
  char text[256] = "";
  GetDlgItemTextA(box, id, text, sizeof text);
  return text;
}

// Closes the game window and waits for the program to end. Returns its exit
// code, or -1 when it did not end within five seconds (it is then killed).
inline long CloseGame(const PROCESS_INFORMATION& game, HWND window) {
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD waited = WaitForSingleObject(game.hProcess, 5000);
  long result = -1;
  if (waited == WAIT_OBJECT_0) {
    DWORD exitCode = 1;
    GetExitCodeProcess(game.hProcess, &exitCode);
    result = (long)exitCode;
  } else {
    TerminateProcess(game.hProcess, 1);
  }
  CloseHandle(game.hThread);
  CloseHandle(game.hProcess);
  return result;
}

// Starts Korvanix.exe and waits for its window, a check for each. Returns
// the window, or none when either failed (the program is then ended).
inline HWND LaunchGame(PROCESS_INFORMATION* game) {
  int started = StartGame(game);
  CHECK(started, "Korvanix.exe starts");
  if (!started) return nullptr;
  HWND window = WaitForGameWindow(*game);
  CHECK(window != nullptr, "the game window opens");
  if (!window) CloseGame(*game, nullptr);
  return window;
}

// ---- Pixels ----

// 0x00RRGGBB pixels, top-down rows; OFF_SCREEN where a capture had no
// screen to read (and outside the picture).
enum : uint32_t { OFF_SCREEN = 0xff000000u };
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return OFF_SCREEN;
    return pixels[(size_t)y * width + x];
  }
};

inline uint32_t Rgb(COLORREF c) {
  return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

// Copies width x height from a device context at (x, y) into a picture.
inline Picture CopyFromDc(HDC source, int x, int y, int width, int height) {
  Picture picture;
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = TopDownDibInfo(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    picture.width = width;
    picture.height = height;
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    picture.pixels.resize((size_t)width * height);
    for (size_t i = 0; i < picture.pixels.size(); i++) picture.pixels[i] = p[i] & 0xffffff;
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  return picture;
}

// What the screen shows over the window's rectangle, frame included. The
// screen is read whole and cut to the window, since a copy that starts off
// the screen (a maximised window's frame) reads back as nothing at all;
// the parts off the screen are OFF_SCREEN.
inline Picture CaptureWindow(HWND window) {
  RECT bounds = {0, 0, 0, 0};
  GetWindowRect(window, &bounds);
  HDC screen = GetDC(nullptr);
  Picture whole = CopyFromDc(screen, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN));
  ReleaseDC(nullptr, screen);
  Picture picture;
  picture.width = bounds.right - bounds.left;
  picture.height = bounds.bottom - bounds.top;
  picture.pixels.resize((size_t)picture.width * picture.height);
  for (int y = 0; y < picture.height; y++)
    for (int x = 0; x < picture.width; x++)
      picture.pixels[(size_t)y * picture.width + x] = whole.At(bounds.left + x, bounds.top + y);
  return picture;
}

// A bitmap resource of Korvanix.exe as it shows on this display.
inline Picture GameBitmap(int resource) {
  Picture picture;
  HMODULE module = LoadLibraryExA(GamePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HBITMAP bitmap = module ? LoadBitmapA(module, MAKEINTRESOURCEA(resource)) : nullptr;
  BITMAP info = {};
  if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    picture = CopyFromDc(memory, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  if (bitmap) DeleteObject(bitmap);
  if (module) FreeLibrary(module);
  return picture;
}

// Whether the picture shows the expected one with its top-left at (x, y),
// in every pixel that is on the screen (a maximised window's top rows are
// not); at least half of it must be. Pixels of the expected picture that
// are OFF_SCREEN are transparent: they match anything.
inline int ShowsAt(const Picture& shown, const Picture& expected, int x, int y) {
  int compared = 0, wanted = 0;
  for (int j = 0; j < expected.height; j++)
    for (int i = 0; i < expected.width; i++) {
      uint32_t want = expected.At(i, j);
      if (want == OFF_SCREEN) continue;
      wanted++;
      uint32_t pixel = shown.At(x + i, y + j);
      if (pixel == OFF_SCREEN) continue;
      if (pixel != want) return 0;
      compared++;
    }
  return wanted > 0 && 2 * compared >= wanted;
}

// Writes the picture as a 32-bit BMP file.
inline int SaveBmp(const Picture& picture, const char* path) {
  FILE* file = fopen(path, "wb");
  if (!file) return 0;
  uint32_t imageBytes = (uint32_t)picture.width * picture.height * 4;
  BITMAPFILEHEADER header = {};
  header.bfType = 0x4d42;
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + imageBytes;
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = picture.width;
  info.biHeight = -picture.height;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  info.biSizeImage = imageBytes;
  std::vector<uint32_t> pixels(picture.pixels);
  for (uint32_t& p : pixels) p &= 0xffffff;  // off the screen: black
  int ok = fwrite(&header, sizeof header, 1, file) == 1 && fwrite(&info, sizeof info, 1, file) == 1 &&
           fwrite(pixels.data(), 1, imageBytes, file) == imageBytes;
  return fclose(file) == 0 && ok;
}

// ---- The painted frame ----

struct FrameSizes {
  int frameX, frameY, caption;
};

inline FrameSizes SystemFrameSizes() {
  return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME),
          GetSystemMetrics(SM_CYCAPTION)};
}

// The status cells' origin in window coordinates: right of the 16-pixel
// emblem, one pixel below the top frame.
inline POINT StatusOrigin(const FrameSizes& f) { return {2 * f.frameX + 16, f.frameY + 1}; }

// Polls the screen for up to five seconds until every listed cell shows its
// tile. Returns the last capture and sets *shown.
inline Picture WaitForTiles(HWND window, const int* cells, const int* codes, int count,
                            int* shown) {
  std::vector<Picture> tiles;
  for (int i = 0; i < count; i++) tiles.push_back(GameBitmap(codes[i]));
  POINT origin = StatusOrigin(SystemFrameSizes());
  Picture capture;
  *shown = 0;
  for (int attempt = 0; attempt < 100 && !*shown; attempt++) {
    if (attempt) Sleep(50);
    capture = CaptureWindow(window);
    *shown = 1;
    for (int i = 0; i < count && *shown; i++)
      *shown = ShowsAt(capture, tiles[i], origin.x + 16 * cells[i], origin.y);
  }
  return capture;
}

// Has the game paint its frame again, which covers the status tiles until
// the next frame tick draws every one of them again.
inline void RepaintFrame(HWND window) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, WM_NCPAINT, 1, 0, SMTO_NORMAL, 5000, &result);
}

// The cells that do not depend on the play: the labels, the blanks between
// the groups, the normal size, the first level and score digits.
static const int fixedCells[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 16};
static const int fixedCodes[] = {52, 54, 50, 67, 50, 54, 50, 65, 54, 50};

// ---- The status line, read cell by cell ----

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

// The game's tile pictures, codes 50 to 69, loaded once.
inline const std::vector<Picture>& GameTiles() {
  static std::vector<Picture> tiles;
  if (tiles.empty())
    for (int code = TILE_FIRST; code <= TILE_LAST; code++) tiles.push_back(GameBitmap(code));
  return tiles;
}

inline Status ReadStatus(HWND window) {
  const std::vector<Picture>& tiles = GameTiles();
  Picture shown = CaptureWindow(window);
  POINT origin = StatusOrigin(SystemFrameSizes());
  Status status = {};
  for (int cell = 0; cell < CELL_COUNT; cell++)
    for (int code = TILE_FIRST; code <= TILE_LAST && !status.codes[cell]; code++)
      if (ShowsAt(shown, tiles[code - TILE_FIRST], origin.x + 16 * cell, origin.y))
        status.codes[cell] = code;
  return status;
}

inline void PrintStatus(const Status& status) {
  printf("status cells:");
  for (int code : status.codes) printf(" %d", code);
  printf("\n");
}

// Polls the status line for up to `milliseconds` until `shows` holds.
template <typename Test>
inline int WaitForStatus(HWND window, int milliseconds, Test shows, Status* last = nullptr) {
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
inline void SendKey(WORD virtualKey, int down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = (WORD)MapVirtualKeyA(virtualKey, 0);
  input.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) |
                     (virtualKey == VK_LEFT ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &input, sizeof input);
}

// Holds Space and Left for up to twenty seconds until the score grows
// between two readings that show the same lives: points from the shots.
// (An asteroid that crashes into the ship scores too, but takes a life in
// the same frame.) Returns the score then, or -1.
inline int FireWhileTurning(HWND window) {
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
