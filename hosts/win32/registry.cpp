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

// Each key's handle while it is open, and how many opens it has.
static HKEY handles[SETTINGS_KEY_COUNT];
static int opens[SETTINGS_KEY_COUNT];

int OpenStoreKey(int key) {
  if (key < 0 || key >= SETTINGS_KEY_COUNT) return 0;
  if (opens[key]) return ++opens[key];
  char path[128];
  if (settingsSubkeys[key][0])
    snprintf(path, sizeof path, "%s%s\\", settingsPath, settingsSubkeys[key]);
  else
    snprintf(path, sizeof path, "%s", settingsPath);
  DWORD disposition = 0;
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, appName, REG_OPTION_NON_VOLATILE,
                                KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &handles[key],
                                &disposition);
  if (result != ERROR_SUCCESS) return 0;
  return opens[key] = 1;
}

void CloseStoreKey(int key) {
  if (key < 0 || key >= SETTINGS_KEY_COUNT || !opens[key] || --opens[key]) return;
  RegCloseKey(handles[key]);
  handles[key] = nullptr;
}

// The raw bytes whatever the stored type; a value longer than the room
// tells its length (ERROR_MORE_DATA), which is too long for the reader.
int LoadSettingBytes(int key, const char* name, uint8_t* bytes, uint32_t room, uint32_t* length) {
  if (key < 0 || key >= SETTINGS_KEY_COUNT || !opens[key]) return 0;
  DWORD type = 0, size = room;
  LONG result = RegQueryValueExA(handles[key], name, nullptr, &type, bytes, &size);
  if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return 0;
  *length = result == ERROR_MORE_DATA && size <= room ? room + 1 : size;
  return 1;
}

void StoreSettingBytes(int key, const char* name, const uint8_t* bytes, uint32_t length,
                       int kind) {
  if (key < 0 || key >= SETTINGS_KEY_COUNT || !opens[key]) return;
  RegSetValueExA(handles[key], name, 0, kind == STORED_NUMBER ? REG_DWORD : REG_SZ, bytes,
                 length);
}
