// The game's settings: the parse rules of the stored texts, the defaults,
// and reading them at start-up and writing them back at exit.
#pragma once

#include <stdint.h>

#include "display/platform.h"

// The usual string-to-long rule: leading white space, an optional sign,
// decimal digits up to the first other character, 0 without digits, and
// 32-bit wrap-around instead of an overflow check.
int32_t ParseLong(const char* text);

// "FieldSize" as fieldScale: (12 - n) * 1024 clamped to 4096..20480; a
// missing or empty text is the normal field.
int32_t FieldScaleFromSetting(int readOk, const char* text);

// "DrawDelay" as frameDelay: 50 when missing or empty.
int32_t FrameDelayFromSetting(int readOk, const char* text);

// One key binding. zeroMeansDefault is the rule of "Clockwise" and "Thrust"
// (a text starting with the digit 0 takes the default); the others take the
// default for an empty text.
int32_t KeyFromSetting(int readOk, const char* text, int32_t defaultKey, int zeroMeansDefault);

// Reads "DrawDelay", "FieldSize" and the "Keys" subkey.
void LoadSettings();
