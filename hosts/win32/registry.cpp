// The settings store on the registry: HKEY_LOCAL_MACHINE
// "SOFTWARE\Games\Korvanix\" and its subkeys "Keys\" and "Palette\", opened
// so that they are created when missing. Reads take the raw bytes whatever
// the stored type.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "display/platform.h"
#include "display/setting_text.h"
#include "world/play.h"

static const char settingsPath[] = "SOFTWARE\\Games\\Korvanix\\";

static HKEY Hkey(SettingsKey* key) { return reinterpret_cast<HKEY>(key); }

SettingsKey* OpenSettingsKey(const char* subkey) {
  char path[128];
  if (subkey[0])
    snprintf(path, sizeof path, "%s%s\\", settingsPath, subkey);
  else
    snprintf(path, sizeof path, "%s", settingsPath);
  HKEY handle = nullptr;
  DWORD disposition = 0;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, appName, REG_OPTION_NON_VOLATILE,
                                KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &handle, &disposition);
  if (result != ERROR_SUCCESS) return nullptr;
  return reinterpret_cast<SettingsKey*>(handle);
}

void CloseSettingsKey(SettingsKey* key) {
  if (key) RegCloseKey(Hkey(key));
}

int ReadSettingText(SettingsKey* key, const char* name, char* buffer) {
  if (!key) return 0;
  DWORD type = 0;
  DWORD length = SETTING_TEXT_SIZE;
  LONG result = RegQueryValueExA(Hkey(key), name, nullptr, &type,
                                 reinterpret_cast<BYTE*>(buffer), &length);
  if (result != ERROR_SUCCESS) return 0;
  return TerminateSettingText(buffer, length);
}

int ReadSettingNumber(SettingsKey* key, const char* name, uint32_t* value) {
  if (!key) return 0;
  // Read into a copy so that a failed read leaves the caller's value alone;
  // a shorter value replaces only its own bytes.
  uint32_t number = *value;
  DWORD type = 0;
  DWORD length = sizeof number;
  LONG result = RegQueryValueExA(Hkey(key), name, nullptr, &type,
                                 reinterpret_cast<BYTE*>(&number), &length);
  if (result != ERROR_SUCCESS) return 0;
  *value = number;
  return 1;
}

void WriteSettingText(SettingsKey* key, const char* name, const char* text) {
  if (!key) return;
  RegSetValueExA(Hkey(key), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 (DWORD)strlen(text) + 1);
}

void WriteSettingNumber(SettingsKey* key, const char* name, uint32_t value) {
  if (!key) return;
  RegSetValueExA(Hkey(key), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
}
