// The game's settings: the parse rules of the stored texts, the defaults,
// reading them at start-up (the frame period, field size and keys before
// the window exists; the high score, placement and first-run marker around
// its creation) and writing them back at exit.
#pragma once

#include <stdint.h>

#include "display/platform.h"
#include "display/palette.h"
#include "display/setting_text.h"

// "FieldSize" as fieldScale: (12 - n) * 1024 clamped to 4096..20480; a
// missing or empty text is the normal field.
int32_t FieldScaleFromSetting(int readOk, const char* text);

// "DrawDelay" as frameDelay: 50 when missing or empty.
int32_t FrameDelayFromSetting(int readOk, const char* text);

// "Sound": off (0) for exactly the text "0"; on (1) for any other text and
// when missing.
int32_t SoundFromSetting(int readOk, const char* text);

// One key binding. zeroMeansDefault is the rule of "Clockwise" and "Thrust"
// (a text starting with the digit 0 takes the default); the others take the
// default for an empty text.
int32_t KeyFromSetting(int readOk, const char* text, int32_t defaultKey, int zeroMeansDefault);

// Reads "DrawDelay", "FieldSize", "Sound" and the "Keys" subkey; while a
// recording plays, also the store's own "Sound" for the one watching it.
void LoadSettings();

// "HiScore": a stored value that is zero or negative counts as missing.
int32_t HighScoreFromSetting(int readOk, uint32_t value);

// "WindowX", "WindowY", "WindowW", "WindowH": the decimal value, or the
// platform's own choice when missing or empty.
int32_t PlacementFromSetting(int readOk, const char* text, int32_t platformChoice);

// "Maximized": opens maximised when the text begins with "1".
int MaximizedFromSetting(int readOk, const char* text);

// "LicenseRead": the first-run notice is skipped only for exactly 1.
int NoticeDueFromSetting(int readOk, uint32_t value);

// The window placement stored for the next start.
struct StartPlacement {
  int32_t x, y, width, height;
  int maximized;
};

// Reads "HiScore" into highScore.
void ReadHighScore(SettingsKey* key);

// Reads the placement and "Maximized"; a missing side is platformChoice.
StartPlacement ReadStartPlacement(SettingsKey* key, int32_t platformChoice);

// What a stored placement must allow for: the platform's smallest window,
// the sizing frame before the caption, and the desktop's rectangle (left,
// top, right, bottom, the right and bottom edges outside it).
struct PlacementLimits {
  int32_t minWidth, minHeight;
  int32_t frameX, frameY;
  int32_t left, top, right, bottom;
};

// A stored placement opens the window only where it can be seen and taken
// hold of: a stored size at least the platform's smallest, and the top-left
// 32 x 16 pixels of the caption on the desktop (a stored x without a y puts
// the window at y = platformChoice, far above it). Sides left to the
// platform pass. Otherwise the whole placement becomes the platform's
// choice, where a new window opens; "Maximized" stays as read.
void CheckStartPlacement(StartPlacement* placement, int32_t platformChoice,
                         const PlacementLimits* limits);

// Whether the first-run notice is to be shown, and the marker that it was.
int LicenseNoticeDue(SettingsKey* key);
void MarkLicenseRead(SettingsKey* key);

// How the window stands when it is closed: its show state and its
// rectangle in screen coordinates.
enum { WINDOW_NORMAL = 0, WINDOW_MINIMIZED = 1, WINDOW_MAXIMIZED = 2 };
struct ClosingWindow {
  int state;
  int32_t left, top, right, bottom;
};

// Writes "HiScore" (unless 0) at once: a game has ended with a better
// score, which a program ended by the system would otherwise lose.
void SaveHighScore();

// Writes "HiScore" (unless 0), "FieldSize" and "Sound" ("0" or "1"); then,
// unless minimised, "Maximized", and for a normal window its placement.
void SaveSettings(const ClosingWindow* window);

// Chooses the colours (the display's colour count, then "Mono" and the
// colour values of the "Palette" key) and has the host make the palette.
// Nonzero on success; InitGame fails without it.
int LoadPalette();

// Reads "Mono" and the 16 colour values from the "Palette" key (none: every
// value is missing) into colors. mono is the display's own answer; returns
// whether the palette is black and white.
int ReadPaletteColors(SettingsKey* key, int mono, Rgb colors[PALETTE_SIZE]);
