// The settings keys and the values the game writes by name, the reads and
// writes of texts and numbers on the platform's store of bytes, and the
// string-to-long rule of the stored texts.
#include "display/setting_text.h"

// The two tables run in parallel, so the index found by searching the subkeys also picks the
// section name; the number parser stands apart and shares no state with them.
const char* const settingsSubkeys[SETTINGS_KEY_COUNT] = {"", "Keys", "Palette"};
const char* const settingsSectionNames[SETTINGS_KEY_COUNT] = {"Korvanix", "Keys", "Palette"};

const char* const writtenSettings[WRITTEN_SETTING_COUNT] = {
    "HiScore", "WindowX", "WindowY", "WindowW", "WindowH", "Maximized", "FieldSize", "Sound",
    "LicenseRead"};

int SettingsKeyIndex(const char* subkey) {
  for (int i = 0; i < SETTINGS_KEY_COUNT; i++)
    if (strcmp(settingsSubkeys[i], subkey) == 0) return i;
  return -1;
}

// A key is its index in the table; a key open is a pointer to its entry.
struct SettingsKey {
  int index;
};
static SettingsKey keys[SETTINGS_KEY_COUNT] = {{0}, {1}, {2}};

SettingsKey* OpenSettingsKey(const char* subkey) {
  int i = SettingsKeyIndex(subkey);
  return i >= 0 && OpenStoreKey(i) ? &keys[i] : nullptr;
}

void CloseSettingsKey(SettingsKey* key) {
  if (key) CloseStoreKey(key->index);
}

int ReadSettingText(SettingsKey* key, const char* name, char* buffer) {
  uint8_t bytes[SETTING_TEXT_SIZE];
  uint32_t length;
  return key && LoadSettingBytes(key->index, name, bytes, sizeof bytes, &length) &&
         ReadStoredText(bytes, length, buffer);
}

int ReadSettingNumber(SettingsKey* key, const char* name, uint32_t* value) {
  uint8_t bytes[4];
  uint32_t length;
  return key && LoadSettingBytes(key->index, name, bytes, sizeof bytes, &length) &&
         ReadStoredNumber(bytes, length, value);
}

void WriteSettingText(SettingsKey* key, const char* name, const char* text) {
  if (key)
    StoreSettingBytes(key->index, name, (const uint8_t*)text, (uint32_t)strlen(text) + 1,
                      STORED_TEXT);
}

void WriteSettingNumber(SettingsKey* key, const char* name, uint32_t value) {
  if (key) StoreSettingBytes(key->index, name, (const uint8_t*)&value, 4, STORED_NUMBER);
}

static int IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t ParseLong(const char* text) {
  while (IsBlank(*text)) text++;
  int negative = 0;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t value = 0;
  // Unsigned arithmetic keeps the wrap-around defined: "4294967295" comes out as -1.
  for (; *text >= '0' && *text <= '9'; text++) value = value * 10u + (uint32_t)(*text - '0');
  return (int32_t)(negative ? 0u - value : value);
}
