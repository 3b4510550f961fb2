// The settings store of the headless host: a small table in memory of each
// value's bytes, which the core reads back as the registry would, byte for
// byte.
#include <string.h>

#include "hosts/headless/headless.h"
#include "display/setting_text.h"

enum { MAX_VALUES = 48, MAX_VALUE_BYTES = 64 };
struct StoredValue {
  int key;
  char name[32];
  uint8_t bytes[MAX_VALUE_BYTES];
  uint32_t length;  // may exceed MAX_VALUE_BYTES: the value is then too long for any read
};

static StoredValue values[MAX_VALUES];
static int valueCount;

int OpenStoreKey(int key) { return key >= 0 && key < SETTINGS_KEY_COUNT; }
void CloseStoreKey(int) {}

static StoredValue* Find(int key, const char* name) {
  for (int i = 0; i < valueCount; i++)
    if (values[i].key == key && strcmp(values[i].name, name) == 0) return &values[i];
  return nullptr;
}

static void Store(int key, const char* name, const void* bytes, uint32_t length) {
  if (!OpenStoreKey(key)) return;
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

int LoadSettingBytes(int key, const char* name, uint8_t* bytes, uint32_t room, uint32_t* length) {
  StoredValue* value = Find(key, name);
  if (!value) return 0;
  uint32_t held = value->length < (uint32_t)MAX_VALUE_BYTES ? value->length : (uint32_t)MAX_VALUE_BYTES;
  memcpy(bytes, value->bytes, held < room ? held : room);
  *length = value->length;
  return 1;
}

void StoreSettingBytes(int key, const char* name, const uint8_t* bytes, uint32_t length, int) {
  Store(key, name, bytes, length);
}

int HeadlessSettingNames(const char* subkey, const char** names, int max) {
  int n = 0, key = SettingsKeyIndex(subkey);
  for (int i = 0; i < valueCount; i++) {
    if (values[i].key != key) continue;
    if (n < max) names[n] = values[i].name;
    n++;
  }
  return n;
}

void SetHeadlessSettingText(const char* subkey, const char* name, const char* text) {
  // Longer texts are kept only by their length: no read can take them.
  Store(SettingsKeyIndex(subkey), name, text, (uint32_t)strlen(text) + 1);
}

void SetHeadlessSettingBytes(const char* subkey, const char* name, const void* bytes,
                             uint32_t length) {
  Store(SettingsKeyIndex(subkey), name, bytes, length);
}

void SetHeadlessSettingNumber(const char* subkey, const char* name, uint32_t number) {
  Store(SettingsKeyIndex(subkey), name, &number, 4);
}

void ClearHeadlessSettings() { valueCount = 0; }
