// The settings store on Wine's real registry: values are stored with the
// registry calls under scratch names in the "Palette" subkey (names the
// game never reads, taken away again), then read back through the game's
// store, which must mirror the headless store's rules byte for byte:
// values of every type and size read as their raw bytes, a text only when
// it fits the 32-byte buffer with its end, a number only in four bytes or
// fewer, and no read touching a byte beyond its buffer.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "display/platform.h"
#include "display/setting_text.h"
#include "tests/wine/check.h"

static const char scratchPath[] = "SOFTWARE\\Games\\Korvanix\\Palette\\";
static const char* const scratchNames[] = {"Fits", "Long", "Full", "Short", "Empty", "Number",
                                           "Big", "Case", "Two", "Wide", "Score", "Text"};

static void Store(const char* name, DWORD type, const void* bytes, DWORD length) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, scratchPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), length);
  RegCloseKey(key);
}

static void RemoveScratchValues() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, scratchPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  for (const char* name : scratchNames) RegDeleteValueA(key, name);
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

// Values of the wrong type or size read as text: the raw bytes, made a
// text by the game's rule, or a failed read. The bytes after the buffer
// must stay as they were.
struct TextCase {
  const char* what;
  DWORD type;
  const char* bytes;
  DWORD length;
  int ok;
  const char* text;  // what the buffer holds after a read that succeeds (preset "xxx...")
};

static const char digits33[] = "012345678901234567890123456789012";  // 33 characters and an end

static const TextCase textCases[] = {
    {"31 bytes of binary without an end read as 31 characters", REG_BINARY, digits33, 31, 1,
     "0123456789012345678901234567890"},
    {"32 bytes of binary ending in a zero read as 31 characters", REG_BINARY,
     "0123456789012345678901234567890\0", 32, 1, "0123456789012345678901234567890"},
    {"33 bytes of binary are too long", REG_BINARY, digits33, 33, 0, nullptr},
    {"a text of 31 characters stored without its end reads whole", REG_SZ, digits33, 31, 1,
     "0123456789012345678901234567890"},
    {"a text of 32 characters stored without its end is too long", REG_SZ, digits33, 32, 0,
     nullptr},
    {"a short text stored without its end ends", REG_SZ, "12x", 2, 1, "12"},
    {"binary with a zero inside reads up to the zero", REG_BINARY, "1\0zz", 4, 1, "1"},
    {"binary of no bytes keeps the first byte", REG_BINARY, "", 0, 1, "x"},
    {"a number without a zero byte reads as its four bytes", REG_DWORD, "1234", 4, 1, "1234"},
    {"the number 0 reads as an empty text", REG_DWORD, "\0\0\0\0", 4, 1, ""},
    {"a big-endian number reads as its bytes too", REG_DWORD_BIG_ENDIAN, "9\0\0\0", 4, 1, "9"},
    {"a 64-bit number reads as its eight bytes", REG_QWORD, "12345678", 8, 1, "12345678"},
    {"a list of texts reads as its first", REG_MULTI_SZ, "7\08\0", 5, 1, "7"},
    {"a text with variables is not expanded", REG_EXPAND_SZ, "%PATH%", 7, 1, "%PATH%"},
};

static void CheckTextCases(SettingsKey* key) {
  struct {
    char buffer[SETTING_TEXT_SIZE];
    char guard[16];
  } read;
  char big[4096];
  memset(big, '7', sizeof big);
  Store("Big", REG_BINARY, big, sizeof big);
  memset(&read, 'x', sizeof read);
  CHECK(!ReadSettingText(key, "Big", read.buffer), "4096 bytes of binary are too long");
  for (const TextCase& c : textCases) {
    Store("Case", c.type, c.bytes, c.length);
    memset(&read, 'x', sizeof read);
    int ok = ReadSettingText(key, "Case", read.buffer);
    int right = ok == c.ok && (!ok || strcmp(read.buffer, c.text) == 0);
    for (char g : read.guard) right = right && g == 'x';
    CHECK(right, c.what);
  }
}

// Values of the wrong type or size read as a number: at most four bytes,
// which replace only their own bytes of the value read before.
struct NumberCase {
  const char* what;
  DWORD type;
  const char* bytes;
  DWORD length;
  int ok;
  uint32_t value;  // after the read, from 0xaaaaaaaa
};

static const NumberCase numberCases[] = {
    {"a text of three characters reads as its four bytes", REG_SZ, "123", 4, 1, 0x00333231},
    {"a text of four characters is too long for a number", REG_SZ, "5000", 5, 0, 0xaaaaaaaa},
    {"a value of no bytes reads, changing nothing", REG_BINARY, "", 0, 1, 0xaaaaaaaa},
    {"an empty text reads, changing nothing", REG_SZ, "", 0, 1, 0xaaaaaaaa},
    {"three bytes of binary replace the low three", REG_BINARY, "\1\2\3", 3, 1, 0xaa030201},
    {"a 64-bit number is too long", REG_QWORD, "\1\0\0\0\0\0\0\0", 8, 0, 0xaaaaaaaa},
    {"a big-endian number reads as its bytes", REG_DWORD_BIG_ENDIAN, "\0\0\0\1", 4, 1,
     0x01000000},
};

static void CheckNumberCases(SettingsKey* key) {
  struct {
    uint32_t value;
    char guard[16];
  } read;
  for (const NumberCase& c : numberCases) {
    Store("Case", c.type, c.bytes, c.length);
    memset(read.guard, 'x', sizeof read.guard);
    read.value = 0xaaaaaaaa;
    int ok = ReadSettingNumber(key, "Case", &read.value);
    int right = ok == c.ok && read.value == c.value;
    for (char g : read.guard) right = right && g == 'x';
    CHECK(right, c.what);
  }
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
  SettingsKey* key = OpenSettingsKey("Palette");
  CHECK(key != nullptr, "the subkey opens, created when missing");
  CHECK(OpenSettingsKey("WineTest") == nullptr, "a subkey the game does not have does not open");
  if (!key) return FinishChecks();
  CheckTexts(key);
  CheckTextCases(key);
  CheckNumbers(key);
  CheckNumberCases(key);
  CloseSettingsKey(key);
  RemoveScratchValues();
  SettingsKey* main = OpenSettingsKey("");
  CHECK(main != nullptr, "the main key opens");
  CloseSettingsKey(main);
  return FinishChecks();
}
