// Settings: the parse rules of the stored texts, the start-up reads of the
// frame period, the field size and the key bindings, the reads around the
// window's creation, and the write-back at exit.
#include "shell/settings.h"
#include "shell/settings_store.h"

#include <stdio.h>
#include <string.h>

#include "player/ship.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "world/play.h"

int32_t FieldScaleFromSetting(int readOk, const char* text) {
  if (!readOk || !text[0]) return DEFAULT_FIELD_SCALE;
  int64_t scale = (12 - (int64_t)ParseLong(text)) * FIELD_SCALE_STEP;
  if (scale < MIN_FIELD_SCALE) scale = MIN_FIELD_SCALE;
  if (scale > MAX_FIELD_SCALE) scale = MAX_FIELD_SCALE;
  return (int32_t)scale;
}

int32_t FrameDelayFromSetting(int readOk, const char* text) {
  if (!readOk || !text[0]) return DEFAULT_FRAME_DELAY;
  return ParseLong(text);
}

int32_t SoundFromSetting(int readOk, const char* text) {
  return !readOk || strcmp(text, "0") != 0;
}

int32_t KeyFromSetting(int readOk, const char* text, int32_t defaultKey, int zeroMeansDefault) {
  if (!readOk) return defaultKey;
  if (zeroMeansDefault ? text[0] == '0' : text[0] == 0) return defaultKey;
  return ParseLong(text);
}

void LoadSettings() {
  char text[SETTING_TEXT_SIZE];
  SettingsKey* key = OpenGameSettings("");
  // A value that holds no data at all leaves the preset "0".
  text[0] = '0';
  int ok = ReadGameSetting(key, "DrawDelay", text);
  frameDelay = FrameDelayFromSetting(ok, text);
  text[0] = 0;
  ok = ReadGameSetting(key, "FieldSize", text);
  SetFieldScale(FieldScaleFromSetting(ok, text));
  text[0] = 0;
  ok = ReadGameSetting(key, "Sound", text);
  soundOn = SoundFromSetting(ok, text);
  CloseGameSettings(key);
  // A recording is heard by the setting of whoever watches it.
  watcherSoundOn = soundOn;
  if (PlaybackActive()) {
    text[0] = 0;
    ok = ReadOwnSetting("Sound", text);
    watcherSoundOn = SoundFromSetting(ok, text);
  }

  key = OpenGameSettings("Keys");
  for (const ControlBinding& b : controlBindings) {
    text[0] = 0;
    ok = ReadGameSetting(key, b.setting, text);
    *b.key = KeyFromSetting(ok, text, b.defaultKey, b.zeroMeansDefault);
  }
  CloseGameSettings(key);
}

int32_t HighScoreFromSetting(int readOk, uint32_t value) {
  if (!readOk || (int32_t)value <= 0) return 0;
  return (int32_t)value;
}

int32_t PlacementFromSetting(int readOk, const char* text, int32_t platformChoice) {
  if (!readOk || !text[0]) return platformChoice;
  return ParseLong(text);
}

int MaximizedFromSetting(int readOk, const char* text) { return readOk && text[0] == '1'; }

int NoticeDueFromSetting(int readOk, uint32_t value) { return !readOk || value != 1; }

void ReadHighScore(SettingsKey* key) {
  uint32_t stored = 0;
  int ok = ReadGameNumber(key, "HiScore", &stored);
  highScore = HighScoreFromSetting(ok, stored);
}

static int32_t ReadPlacement(SettingsKey* key, const char* name, int32_t platformChoice) {
  char text[SETTING_TEXT_SIZE];
  text[0] = 0;
  int ok = ReadGameSetting(key, name, text);
  return PlacementFromSetting(ok, text, platformChoice);
}

StartPlacement ReadStartPlacement(SettingsKey* key, int32_t platformChoice) {
  StartPlacement placement;
  placement.x = ReadPlacement(key, "WindowX", platformChoice);
  placement.y = ReadPlacement(key, "WindowY", platformChoice);
  placement.width = ReadPlacement(key, "WindowW", platformChoice);
  placement.height = ReadPlacement(key, "WindowH", platformChoice);
  char text[SETTING_TEXT_SIZE];
  text[0] = 0;
  int ok = ReadGameSetting(key, "Maximized", text);
  placement.maximized = MaximizedFromSetting(ok, text);
  return placement;
}

enum { CAPTION_HOLD_WIDTH = 32, CAPTION_HOLD_HEIGHT = 16 };

static int PlacementIsUsable(const StartPlacement* p, int32_t platformChoice,
                             const PlacementLimits* limits) {
  // Without a stored width the platform chooses the size, height and all.
  if (p->width != platformChoice &&
      (p->width < limits->minWidth ||
       (p->height != platformChoice && p->height < limits->minHeight)))
    return 0;
  // Without a stored x the platform chooses the position, y and all.
  if (p->x == platformChoice) return 1;
  int64_t left = (int64_t)p->x + limits->frameX, top = (int64_t)p->y + limits->frameY;
  return left >= limits->left && top >= limits->top &&
         left + CAPTION_HOLD_WIDTH <= limits->right && top + CAPTION_HOLD_HEIGHT <= limits->bottom;
}

void CheckStartPlacement(StartPlacement* placement, int32_t platformChoice,
                         const PlacementLimits* limits) {
  if (PlacementIsUsable(placement, platformChoice, limits)) return;
  placement->x = placement->y = placement->width = placement->height = platformChoice;
}

int LicenseNoticeDue(SettingsKey* key) {
  uint32_t stored = 0;
  int ok = ReadGameNumber(key, "LicenseRead", &stored);
  return NoticeDueFromSetting(ok, stored);
}

void MarkLicenseRead(SettingsKey* key) { WriteGameNumber(key, "LicenseRead", 1); }

static void WriteDecimal(SettingsKey* key, const char* name, int32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%d", (int)value);
  WriteGameSetting(key, name, text);
}

static void WriteHighScore(SettingsKey* key) {
  if (highScore != 0) WriteGameNumber(key, "HiScore", (uint32_t)highScore);
}

void SaveHighScore() {
  SettingsKey* key = OpenGameSettings("");
  if (!key) return;
  WriteHighScore(key);
  CloseGameSettings(key);
}

void SaveSettings(const ClosingWindow* window) {
  SettingsKey* key = OpenGameSettings("");
  if (!key) return;
  WriteHighScore(key);
  WriteDecimal(key, "FieldSize", FieldSizeStep());
  WriteGameSetting(key, "Sound", soundOn ? "1" : "0");
  // A minimised window keeps the stored state; a maximised one keeps the
  // placement of the last normal window.
  if (window->state == WINDOW_MAXIMIZED) WriteGameSetting(key, "Maximized", "1");
  if (window->state == WINDOW_NORMAL) {
    WriteGameSetting(key, "Maximized", "0");
    WriteDecimal(key, "WindowX", window->left);
    WriteDecimal(key, "WindowY", window->top);
    WriteDecimal(key, "WindowW", window->right - window->left);
    WriteDecimal(key, "WindowH", window->bottom - window->top);
  }
  CloseGameSettings(key);
}

// Reads into a buffer emptied first, so that a stored value with no data
// reads as an empty text.
static int ReadText(SettingsKey* key, const char* name, char* buffer) {
  buffer[0] = 0;
  return ReadGameSetting(key, name, buffer);
}

int ReadPaletteColors(SettingsKey* key, int mono, Rgb colors[PALETTE_SIZE]) {
  char text[SETTING_TEXT_SIZE];
  int readOk = ReadText(key, "Mono", text);
  if (MonoRequested(readOk, text)) mono = 1;
  for (int i = 0; i < PALETTE_SIZE; i++) {
    readOk = ReadText(key, colorNames[i], text);
    colors[i] = ChoosePaletteColor(i, readOk, text, mono);
  }
  return mono;
}

// The display decides black and white first; then the "Palette" values,
// the key created empty when it is missing.
int LoadPalette() {
  int mono = DisplayForcesMono(DisplayColorCount());
  SettingsKey* key = OpenGameSettings("Palette");
  monoMode = ReadPaletteColors(key, mono, paletteColors);
  CloseGameSettings(key);
  return MakeGamePalette(paletteColors);
}
