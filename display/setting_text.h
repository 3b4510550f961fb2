// The rules every stored text setting goes through: making the raw bytes of
// a value read into the 32-byte buffer a safe text (shared by the hosts'
// settings stores, so all read alike), and the usual string-to-long rule
// the game's parsers use.
#pragma once

#include <stdint.h>
#include <string.h>

#include "display/platform.h"

// length bytes of the value are in the buffer. Returns 1 when the buffer now
// holds a terminated text, 0 when the value has no room for its end (it
// counts as too long). A value with no data keeps the caller's first byte.
inline int TerminateSettingText(char* buffer, uint32_t length) {
  if (length > SETTING_TEXT_SIZE) return 0;
  if (memchr(buffer, 0, length)) return 1;
  if (length == SETTING_TEXT_SIZE) return 0;
  buffer[length == 0 ? 1 : length] = 0;
  return 1;
}

// The reads of a value as the registry answers them, from the value's
// stored bytes (a text with its terminator, a number as its four bytes;
// length is the whole value's, of which at least the buffer's worth is in
// bytes): as text into a buffer of SETTING_TEXT_SIZE, or as a number of at
// most four bytes. Each returns 1 on success.
inline int ReadStoredText(const uint8_t* bytes, uint32_t length, char* buffer) {
  if (length > SETTING_TEXT_SIZE) return 0;
  memcpy(buffer, bytes, length);
  return TerminateSettingText(buffer, length);
}
inline int ReadStoredNumber(const uint8_t* bytes, uint32_t length, uint32_t* value) {
  if (length > 4) return 0;
  memcpy(value, bytes, length);
  return 1;
}

// The keys of every settings store, by index: the main key (the subkey ""
// to the game, "Korvanix" where a store names its sections) and its two
// subkeys. SettingsKeyIndex gives a subkey's index, or -1 for none.
enum { SETTINGS_KEY_COUNT = 3 };
extern const char* const settingsSubkeys[SETTINGS_KEY_COUNT];
extern const char* const settingsSectionNames[SETTINGS_KEY_COUNT];
int SettingsKeyIndex(const char* subkey);

// ---- The reads and writes of the settings, on the platform's store

// A key of the store, by its subkey's name ("" for the main key); none when
// the name is not one of settingsSubkeys or the store cannot open it, and
// then every read on it fails and every write does nothing.
struct SettingsKey;
SettingsKey* OpenSettingsKey(const char* subkey);
void CloseSettingsKey(SettingsKey* key);

// Reads a value as text, whatever its stored type, into a buffer of
// SETTING_TEXT_SIZE bytes whose first byte the caller has set. Returns 1 on
// success; a value that does not fit with its terminator fails. The text is
// always terminated within the buffer after a successful read.
int ReadSettingText(SettingsKey* key, const char* name, char* buffer);

// Reads a 32-bit number stored in at most four bytes (a shorter value
// replaces only its own bytes). Returns 1 on success.
int ReadSettingNumber(SettingsKey* key, const char* name, uint32_t* value);

void WriteSettingText(SettingsKey* key, const char* name, const char* text);
void WriteSettingNumber(SettingsKey* key, const char* name, uint32_t value);

// Every value of the main key the game writes (at its end, at a better
// score, when the first-run notice is read; shell/settings.cpp), for a
// store that keeps room for them.
enum { WRITTEN_SETTING_COUNT = 9 };
extern const char* const writtenSettings[WRITTEN_SETTING_COUNT];

// The usual string-to-long rule: leading white space, an optional sign,
// decimal digits up to the first other character, 0 without digits, and
// 32-bit wrap-around instead of an overflow check.
int32_t ParseLong(const char* text);
