// The settings keys and the values the game writes by name, and the string-to-long
// rule of the stored texts.
#include "display/setting_text.h"

const char* const settingsSubkeys[SETTINGS_KEY_COUNT] = {"", "Keys", "Palette"};
const char* const settingsSectionNames[SETTINGS_KEY_COUNT] = {"Korvanix", "Keys", "Palette"};

const char* const writtenSettings[WRITTEN_SETTING_COUNT] = {
    "HiScore", "WindowX", "WindowY", "WindowW", "WindowH", "Maximized", "FieldSize", "LicenseRead"};

int SettingsKeyIndex(const char* subkey) {
  for (int i = 0; i < SETTINGS_KEY_COUNT; i++)
    if (strcmp(settingsSubkeys[i], subkey) == 0) return i;
  return -1;
}

static int IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t ParseLong(const char* text) {
  while (IsBlank(*text)) text++;
  int negative = 0;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; text++) value = value * 10u + (uint32_t)(*text - '0');
  return (int32_t)(negative ? 0u - value : value);
}
