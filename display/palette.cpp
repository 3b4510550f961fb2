// The palette's colours from the stored "Palette" values: the text format
// "r,g,b", the choice of one entry's colour and the black-and-white rules.
// Shared by every host; the settings read them at start-up
// (shell/settings.cpp), and the host makes the palette itself.
#include "display/palette.h"

#include "display/setting_text.h"

int monoMode;

static const char* FindComma(const char* text) {
  while (*text && *text != ',') text++;
  return *text ? text : nullptr;
}

// The number read with the usual string-to-long rule (ParseLong), which
// wraps at 32 bits, so the low 8 bits are those of the number as written.
static uint8_t LowByte(int32_t value) { return (uint8_t)((uint32_t)value & 255u); }

Rgb ParsePaletteValue(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  int32_t r = ParseLong(text);
  int32_t g = 255;
  int32_t b = 255;
  const char* comma = FindComma(text);
  if (comma) {
    g = ParseLong(comma + 1);
    const char* second = FindComma(comma + 1);
    if (second) b = ParseLong(second + 1);
  }
  return Rgb{LowByte(r), LowByte(g), LowByte(b)};
}

int DisplayForcesMono(int displayColors) { return displayColors != -1 && displayColors < 8; }

int MonoRequested(int readOk, const char* text) { return readOk && text[0] == '1'; }

Rgb ChoosePaletteColor(int index, int readOk, const char* text, int mono) {
  Rgb color = defaultColors[index];
  if (readOk && text[0]) color = ParsePaletteValue(text);
  if (mono) {
    int black = color.r == 0 && color.g == 0 && color.b == 0;
    if (!black) color = Rgb{255, 255, 255};
  }
  return color;
}
