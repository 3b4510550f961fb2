// The settings store on Wine's real registry: values are stored with the
// registry calls in a scratch subkey, then read back through the game's
// store, which must mirror the headless store's rules byte for byte.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "display/platform.h"
#include "tests/wine/check.h"

static const char scratchPath[] = "SOFTWARE\\Games\\Korvanix\\WineTest\\";

static void Store(const char* name, DWORD type, const void* bytes, DWORD length) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, scratchPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), length);
  RegCloseKey(key);
}

// Reads a text into a buffer preset with 'x' everywhere.
static int Read(SettingsKey* key, const char* name, char* buffer) {
  memset(buffer, 'x', SETTING_TEXT_SIZE);
  return ReadSettingText(key, name, buffer);
}

static void CheckTexts(SettingsKey* key) {
  char buffer[SETTING_TEXT_SIZE];
  const char fits[] = "0123456789012345678901234567890";  // 31 characters
  Store("Fits", REG_SZ, fits, sizeof fits);
  CHECK(Read(key, "Fits", buffer) && strcmp(buffer, fits) == 0, "31 characters read back");
  Store("Long", REG_SZ, "01234567890123456789012345678901", 33);
  CHECK(!Read(key, "Long", buffer), "32 characters are too long");
  Store("Full", REG_BINARY, "01234567890123456789012345678901", 32);
  CHECK(!Read(key, "Full", buffer), "32 bytes without an end are too long");
  Store("Short", REG_BINARY, "12", 2);
  CHECK(Read(key, "Short", buffer) && strcmp(buffer, "12") == 0, "bytes without an end end");
  Store("Empty", REG_SZ, "", 0);
  CHECK(Read(key, "Empty", buffer) && buffer[0] == 'x' && buffer[1] == 0,
        "no data keeps the first byte");
  CHECK(!Read(key, "Missing", buffer), "a missing value fails");
  DWORD number = 0x00333231;  // "123" and its end
  Store("Number", REG_DWORD, &number, 4);
  CHECK(Read(key, "Number", buffer) && strcmp(buffer, "123") == 0, "a number reads as its bytes");
}

static void CheckNumbers(SettingsKey* key) {
  uint32_t value = 0;
  WriteSettingNumber(key, "Score", 123456);
  CHECK(ReadSettingNumber(key, "Score", &value) && value == 123456, "a number round-trips");
  value = 0xaaaaaaaa;
  Store("Two", REG_SZ, "1", 2);
  CHECK(ReadSettingNumber(key, "Two", &value) && value == 0xaaaa0031,
        "a shorter value replaces only its own bytes");
  value = 7;
  Store("Wide", REG_BINARY, "12345", 5);
  CHECK(!ReadSettingNumber(key, "Wide", &value) && value == 7, "five bytes fail, value kept");
  char text[SETTING_TEXT_SIZE];
  WriteSettingText(key, "Text", "-3");
  CHECK(Read(key, "Text", text) && strcmp(text, "-3") == 0, "a text round-trips");
  CHECK(!ReadSettingNumber(nullptr, "Score", &value), "no key, no number");
  CHECK(!ReadSettingText(nullptr, "Text", text), "no key, no text");
}

int main() {
  SettingsKey* key = OpenSettingsKey("WineTest");
  CHECK(key != nullptr, "the subkey opens, created when missing");
  if (!key) return FinishChecks();
  CheckTexts(key);
  CheckNumbers(key);
  CloseSettingsKey(key);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Games\\Korvanix\\WineTest");
  SettingsKey* main = OpenSettingsKey("");
  CHECK(main != nullptr, "the main key opens");
  CloseSettingsKey(main);
  return FinishChecks();
}
