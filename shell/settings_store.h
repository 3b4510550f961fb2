// The settings as the game reads and writes them: the platform's store
// through the reads and writes of display/setting_text.h, with each text
// start-up reads recorded; while a recording plays, the recording's values
// instead, and nothing written.
#pragma once

#include <stdint.h>

#include "display/setting_text.h"

SettingsKey* OpenGameSettings(const char* subkey);
void CloseGameSettings(SettingsKey* key);
int ReadGameSetting(SettingsKey* key, const char* name, char* buffer);
int ReadGameNumber(SettingsKey* key, const char* name, uint32_t* value);
void WriteGameSetting(SettingsKey* key, const char* name, const char* text);
void WriteGameNumber(SettingsKey* key, const char* name, uint32_t value);

// A text of the main key as the store holds it, also while a recording
// plays (the watcher's own), and never recorded. 1 on success.
int ReadOwnSetting(const char* name, char* buffer);
