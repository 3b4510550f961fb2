// Korvanix.exe started on a settings key where every value it reads has
// the wrong type or size: numbers where texts belong and texts where
// numbers belong, binary values, texts too long for the buffer and texts
// without their end. The program reads each as its raw bytes by the
// game's rules, runs, closes with 0 and writes back values of the right
// types.
#include "tests/wine/game_process.h"

struct BadValue {
  const char* subkey;  // "" or a subkey of the settings key
  const char* name;
  DWORD type;
  const char* bytes;
  DWORD length;
};

static const char long33[] = "111111111111111111111111111111111";  // 33 bytes and an end

static const BadValue badValues[] = {
    // "LicenseRead" as the text "1" is the number 0x31: the notice shows.
    {"", "LicenseRead", REG_SZ, "1", 2},
    // "HiScore" as the text "12" is the number 0x3231 (12849).
    {"", "HiScore", REG_SZ, "12", 3},
    // "FieldSize" as the number 0x32 is the text "2": the field two steps bigger.
    {"", "FieldSize", REG_DWORD, "2\0\0\0", 4},
    {"", "DrawDelay", REG_BINARY, long33, 33},  // too long: the default period
    {"", "WindowX", REG_DWORD, "\0\0\0\0", 4},  // an empty text: the platform's place
    {"", "WindowY", REG_BINARY, long33, 32},    // no room for its end: missing
    {"", "WindowW", REG_QWORD, "\0\0\0\0\0\0\0\0", 8},
    {"", "WindowH", REG_SZ, "", 0},
    {"", "Maximized", REG_DWORD, "\1\0\0\0", 4},  // the byte 1, not the digit: normal
    {"Keys", "Fire", REG_BINARY, long33, 33},
    {"Keys", "Thrust", REG_DWORD, "0000", 4},
    {"Keys", "Bomb", REG_SZ, long33, 31},  // 31 characters without their end
    {"Palette", "Mono", REG_DWORD, "\0\0\0\0", 4},
    {"Palette", "Red", REG_DWORD, "\xff\xff\xff\xff", 4},
    {"Palette", "Blue", REG_BINARY, "9,8", 3},
    {"Palette", "Green", REG_MULTI_SZ, "0,255,0\0x\0", 11},
};

static void StoreBadValues() {
  for (const BadValue& v : badValues) {
    char path[128];
    snprintf(path, sizeof path, "%s%s%s", gameKeyPath, v.subkey[0] ? "\\" : "", v.subkey);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      continue;
    RegSetValueExA(key, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.bytes), v.length);
    RegCloseKey(key);
  }
}

int main() {
  DeleteGameSettings();
  StoreBadValues();
  PROCESS_INFORMATION game = {};
  int started = StartGame(&game);
  CHECK(started, "Korvanix.exe starts on a key of bad values");
  if (!started) return FinishChecks();
  HWND notice = WaitForBox(game, "Korvanix License");
  CHECK(notice != nullptr, "\"LicenseRead\" stored as the text 1 is not 1: the notice shows");
  HWND window = WaitForGameWindow(game);
  CHECK(window != nullptr, "the game window opens");
  if (!window) {
    if (notice) PressButton(notice, IDOK);
    CloseGame(game, nullptr);
    return FinishChecks();
  }
  CHECK(!IsZoomed(window), "\"Maximized\" stored as the number 1 opens the window normal");
  const int cells[] = {CELL_SIZE_SIGN, CELL_SIZE_DIGIT};
  const int codes[] = {TILE_PLUS, TILE_DIGIT0 + 2};
  int shown = 0;
  WaitForTiles(window, cells, codes, 2, &shown);
  CHECK(shown, "\"FieldSize\" stored as the number 0x32 reads as 2: the status line shows +2");
  if (notice) PressButton(notice, IDOK);
  CHECK(notice && WaitUntilGone(notice), "OK dismisses the notice");
  CHECK(WaitFor(5000, [] { return ReadGameValue("LicenseRead").IsNumber(1); }),
        "\"LicenseRead\" is written over as the 32-bit value 1");

  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  CHECK(ReadGameValue("FieldSize").IsText("2"), "\"FieldSize\" is written back as the text 2");
  CHECK(ReadGameValue("HiScore").IsNumber(0x3231),
        "\"HiScore\" is written back as the 32-bit value it read, 12849");
  CHECK(ReadGameValue("Maximized").IsText("0"), "\"Maximized\" is written back as the text 0");
  const char* sides[] = {"WindowX", "WindowY", "WindowW", "WindowH"};
  int texts = 1;
  for (const char* side : sides) {
    StoredValue v = ReadGameValue(side);
    texts = texts && v.type == REG_SZ && !v.Text().empty() &&
            strspn(v.Text().c_str(), "-0123456789") == v.Text().size();
  }
  CHECK(texts, "the placement is written back as four decimal texts");
  DeleteGameSettings();
  return FinishChecks();
}
