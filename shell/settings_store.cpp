// The game's reads and writes of its settings: the store's, recorded at
// start-up, or the recording's while one plays.
#include "shell/settings_store.h"

#include <string.h>

#include "shell/recording.h"

enum { OPEN_KEYS = 4 };

// The keys open now and their subkeys, so that a read knows its subkey's
// name for the recording. While a recording plays they are these stand-ins,
// never handed to the host.
struct OpenKey {
  SettingsKey* key;
  const char* subkey;
};
static OpenKey openKeys[OPEN_KEYS];
static char recordedKeys[OPEN_KEYS];

static const char* KnownSubkey(const char* subkey) {
  int i = SettingsKeyIndex(subkey);
  return i < 0 ? nullptr : settingsSubkeys[i];
}

SettingsKey* OpenGameSettings(const char* subkey) {
  SettingsKey* key = nullptr;
  int slot = 0;
  while (slot < OPEN_KEYS && openKeys[slot].key) slot++;
  if (PlaybackActive()) {
    if (slot == OPEN_KEYS) return nullptr;
    key = reinterpret_cast<SettingsKey*>(&recordedKeys[slot]);
  } else {
    key = OpenSettingsKey(subkey);
  }
  if (key && slot < OPEN_KEYS) openKeys[slot] = {key, KnownSubkey(subkey)};
  return key;
}

static OpenKey* FindKey(SettingsKey* key) {
  for (OpenKey& k : openKeys)
    if (key && k.key == key) return &k;
  return nullptr;
}

void CloseGameSettings(SettingsKey* key) {
  OpenKey* open = FindKey(key);
  if (open) *open = OpenKey{nullptr, nullptr};
  if (!PlaybackActive()) CloseSettingsKey(key);
}

int ReadGameSetting(SettingsKey* key, const char* name, char* buffer) {
  OpenKey* open = FindKey(key);
  if (PlaybackActive()) {
    return open && open->subkey &&
           FindRecordedSetting(PlayingRecording(), open->subkey, name, buffer);
  }
  int ok = ReadSettingText(key, name, buffer);
  if (ok && open && open->subkey) RecordSettingRead(open->subkey, name, buffer);
  return ok;
}

// While a recording plays, its high score comes from its own line.
int ReadGameNumber(SettingsKey* key, const char* name, uint32_t* value) {
  if (PlaybackActive()) return 0;
  return ReadSettingNumber(key, name, value);
}

void WriteGameSetting(SettingsKey* key, const char* name, const char* text) {
  if (!PlaybackActive()) WriteSettingText(key, name, text);
}

void WriteGameNumber(SettingsKey* key, const char* name, uint32_t value) {
  if (!PlaybackActive()) WriteSettingNumber(key, name, value);
}

int ReadOwnSetting(const char* name, char* buffer) {
  SettingsKey* key = OpenSettingsKey("");
  int ok = ReadSettingText(key, name, buffer);
  CloseSettingsKey(key);
  return ok;
}
