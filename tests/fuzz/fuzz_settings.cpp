// Any bytes as a stored setting, at their whole length (the headless table
// keeps the first 64 bytes and the length of any value; longer ones are too
// long for every read): read back through the store as the game reads it,
// held to the rules of display/setting_text.h and to the shared reads of
// the Linux and web stores, then through every parse rule of the settings
// and colours, and as every value the game reads at start-up.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>

#include "display/palette.h"
#include "display/setting_text.h"
#include "hosts/headless/headless.h"
#include "player/ship.h"
#include "shell/recording.h"
#include "shell/settings.h"
#include "shell/settings_store.h"
#include "tests/fuzz/fuzz_check.h"

// The text read: the value's bytes up to its first zero byte, terminated; a
// value with no data keeps the preset first byte.
static void CheckText(const char* text, char preset, const uint8_t* data, size_t size) {
  CHECK(memchr(text, 0, SETTING_TEXT_SIZE) != nullptr);
  if (size == 0) {
    CHECK(text[0] == preset && text[1] == 0);
    return;
  }
  size_t n = strnlen((const char*)data, size);
  CHECK(memcmp(text, data, n) == 0 && text[n] == 0);
}

// The reads of the value as text and as a number, against the rules: a
// text fits with its terminator in the 32-byte buffer, a number is at most
// four bytes; the headless table and the shared reads answer alike.
static void CheckReads(SettingsKey* key, const uint8_t* data, size_t size) {
  const int fits = size < SETTING_TEXT_SIZE ||
                   (size == SETTING_TEXT_SIZE && memchr(data, 0, size) != nullptr);
  for (char preset : {'\0', '0'}) {
    char text[SETTING_TEXT_SIZE], shared[SETTING_TEXT_SIZE];
    text[0] = shared[0] = preset;
    int ok = ReadSettingText(key, "Value", text);
    CHECK(ok == fits);
    CHECK(ReadStoredText(data, (uint32_t)size, shared) == ok);
    if (ok) {
      CheckText(text, preset, data, size);
      CheckText(shared, preset, data, size);
    }
  }
  uint32_t number = 0, sharedNumber = 0, expected = 0;
  int ok = ReadSettingNumber(key, "Value", &number);
  CHECK(ok == (size <= 4));
  CHECK(ReadStoredNumber(data, (uint32_t)size, &sharedNumber) == ok);
  if (ok) {
    memcpy(&expected, data, size);
    CHECK(number == expected && sharedNumber == expected);
  }
}

// Every parse rule on the text as read after each preset.
static void ParseAll(SettingsKey* key) {
  char text[SETTING_TEXT_SIZE];
  for (char preset : {'\0', '0'}) {
    text[0] = preset;
    int ok = ReadSettingText(key, "Value", text);
    FieldScaleFromSetting(ok, text);
    FrameDelayFromSetting(ok, text);
    KeyFromSetting(ok, text, 37, 0);
    KeyFromSetting(ok, text, 37, 1);
    PlacementFromSetting(ok, text, INT32_MIN);
    MaximizedFromSetting(ok, text);
    MonoRequested(ok, text);
    if (ok) {
      ParseLong(text);
      ParsePaletteValue(text);
      for (int mono : {0, 1}) ChoosePaletteColor(3, ok, text, mono);
    }
  }
  uint32_t number = 0;
  int ok = ReadSettingNumber(key, "Value", &number);
  HighScoreFromSetting(ok, number);
  NoticeDueFromSetting(ok, number);
}

// The same bytes as each value the game reads, read by its own start-up
// reads (the main key's, the keys' and the palette's).
static void ReadAsTheGame(const uint8_t* data, uint32_t size) {
  static const char* const mainNames[] = {"DrawDelay", "FieldSize", "HiScore",  "WindowX",
                                          "WindowY",   "WindowW",   "WindowH",  "Maximized",
                                          "LicenseRead"};
  ClearHeadlessSettings();
  for (const char* name : mainNames) SetHeadlessSettingBytes("", name, data, size);
  for (const ControlBinding& b : controlBindings) SetHeadlessSettingBytes("Keys", b.setting, data, size);
  SetHeadlessSettingBytes("Palette", "Mono", data, size);
  for (const char* name : colorNames) SetHeadlessSettingBytes("Palette", name, data, size);
  LoadSettings();
  SettingsKey* key = OpenGameSettings("");
  ReadHighScore(key);
  ReadStartPlacement(key, INT32_MIN);
  LicenseNoticeDue(key);
  CloseGameSettings(key);
  key = OpenGameSettings("Palette");
  Rgb colors[PALETTE_SIZE];
  for (int mono : {0, 1}) ReadPaletteColors(key, mono, colors);
  CloseGameSettings(key);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  ClearHeadlessSettings();
  SetHeadlessSettingBytes("", "Value", data, (uint32_t)size);
  SettingsKey* key = OpenSettingsKey("");
  CheckReads(key, data, size);
  ParseAll(key);
  ReadAsTheGame(data, (uint32_t)size);
  return 0;
}
