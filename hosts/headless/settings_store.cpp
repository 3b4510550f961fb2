// The settings store of the headless host: a small table in memory that
// reads back as the registry would, byte for byte.
#include <string.h>

#include "hosts/headless/headless.h"
#include "display/setting_text.h"

struct SettingsKey {
  const char* subkey;
};

enum { MAX_VALUES = 48, MAX_VALUE_BYTES = 64 };
struct StoredValue {
  const SettingsKey* key;
  char name[32];
  uint8_t bytes[MAX_VALUE_BYTES];
  uint32_t length;  // may exceed MAX_VALUE_BYTES: the value is then too long for any read
};

static SettingsKey keys[SETTINGS_KEY_COUNT] = {
    {settingsSubkeys[0]}, {settingsSubkeys[1]}, {settingsSubkeys[2]}};
static StoredValue values[MAX_VALUES];
static int valueCount;

SettingsKey* OpenSettingsKey(const char* subkey) {
  int i = SettingsKeyIndex(subkey);
  return i < 0 ? nullptr : &keys[i];
}

void CloseSettingsKey(SettingsKey*) {}

static StoredValue* Find(const SettingsKey* key, const char* name) {
  for (int i = 0; i < valueCount; i++)
    if (values[i].key == key && strcmp(values[i].name, name) == 0) return &values[i];
  return nullptr;
}

static void Store(SettingsKey* key, const char* name, const void* bytes, uint32_t length) {
  if (!key) return;
  StoredValue* value = Find(key, name);
  if (!value) {
    if (valueCount == MAX_VALUES) return;
    value = &values[valueCount++];
    value->key = key;
    strncpy(value->name, name, sizeof value->name - 1);
  }
  value->length = length;
  memcpy(value->bytes, bytes, length < (uint32_t)MAX_VALUE_BYTES ? length : (uint32_t)MAX_VALUE_BYTES);
}

int ReadSettingText(SettingsKey* key, const char* name, char* buffer) {
  StoredValue* value = key ? Find(key, name) : nullptr;
  if (!value || value->length > SETTING_TEXT_SIZE) return 0;
  memcpy(buffer, value->bytes, value->length);
  return TerminateSettingText(buffer, value->length);
}

int ReadSettingNumber(SettingsKey* key, const char* name, uint32_t* number) {
  StoredValue* value = key ? Find(key, name) : nullptr;
  if (!value || value->length > 4) return 0;
  memcpy(number, value->bytes, value->length);
  return 1;
}

int HeadlessSettingNames(const char* subkey, const char** names, int max) {
  int n = 0;
  for (int i = 0; i < valueCount; i++) {
    if (strcmp(values[i].key->subkey, subkey) != 0) continue;
    if (n < max) names[n] = values[i].name;
    n++;
  }
  return n;
}

void WriteSettingText(SettingsKey* key, const char* name, const char* text) {
  Store(key, name, text, (uint32_t)strlen(text) + 1);
}

void WriteSettingNumber(SettingsKey* key, const char* name, uint32_t number) {
  Store(key, name, &number, 4);
}

void SetHeadlessSettingText(const char* subkey, const char* name, const char* text) {
  // Longer texts are kept only by their length: no read can take them.
  uint32_t length = (uint32_t)strlen(text) + 1;
  Store(OpenSettingsKey(subkey), name, text, length);
}

void SetHeadlessSettingBytes(const char* subkey, const char* name, const void* bytes,
                             uint32_t length) {
  Store(OpenSettingsKey(subkey), name, bytes, length);
}

void SetHeadlessSettingNumber(const char* subkey, const char* name, uint32_t number) {
  WriteSettingNumber(OpenSettingsKey(subkey), name, number);
}

void ClearHeadlessSettings() { valueCount = 0; }
