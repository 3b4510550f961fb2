// Letters on the field: making one letter from its glyph, the two layouts
// of a row of text, the note under the ship, and the per-frame update.
#include "effects/letters.h"

#include <string.h>

#include "display/muldiv.h"
#include "display/palette.h"
#include "world/motion.h"
#include "world/play.h"

enum { LETTER_LIFE = 40, LETTER_DIMS_AT = 3, NOTE_DROP = 400, NOTE_SPEED = 50,
       NOTE_COLOR = GREEN, NOTE_SIZE_PER_STEP = 18 };

// The stroke string of a character, or none. Characters are compared as
// signed values, so those with the top bit set have no glyph.
static const char* GlyphOf(char character) {
  signed char c = (signed char)character;
  if (c >= '0' && c <= '9') return glyphTable[c - '0'];
  if (c >= 'A' && c <= 'Z') return glyphTable[10 + (c - 'A')];
  if (c >= 'a' && c <= 'z') return glyphTable[10 + (c - 'a')];
  if (c == '.') return "l";
  if (c == '-') return "fh";
  return nullptr;
}

GameObject* MakeLetter(char character, int32_t scale) {
  const char* strokes = GlyphOf(character);
  if (!strokes) return nullptr;
  GameObject* letter = PopFront(&freeList);
  if (!letter) return nullptr;
  letter->mass = 1;
  letter->angle = 0;
  letter->spin = 0;
  letter->life = LETTER_LIFE;
  letter->color = WHITE;
  int count = (int)strlen(strokes);
  letter->pointCount = (uint8_t)count;
  // Rounded, not truncated, so the glyphs keep their full size.
  for (int i = count - 1; i >= 0; i--) {
    const PolarPoint& point = glyphPoints[strokes[i] - 'a'];
    letter->shape[i].angle = point.angle;
    letter->shape[i].radius = MulDiv(point.radius, scale, 256);
  }
  PushFront(&letterList, letter);
  return letter;
}

// Lays the text out from its last character to its first, so that the list
// holds it in reading order from the head. A spinning row also gives each
// letter a sideways drift and a turn by its distance from index n/2.
static void LayOut(const char* text, int32_t x, int32_t y, int32_t vx, int32_t vy, int color,
                   int32_t size, int spinning) {
  int32_t n = (int32_t)strlen(text);
  int32_t pitch = size + size / 2;
  int32_t scale = size / 2;
  int32_t centre = x + ((n - 1) * pitch) / 2;
  for (int32_t i = n - 1; i >= 0; i--, centre -= pitch) {
    GameObject* letter = MakeLetter(text[i], scale);
    if (!letter) continue;  // no glyph or no record: an empty cell
    int32_t d = spinning ? i - n / 2 : 0;
    letter->x = centre;
    letter->y = y;
    letter->vx = vx + 32 * d;
    letter->vy = vy;
    letter->spin = -2 * d;
    letter->color = (uint8_t)color;
  }
}

void WriteText(const char* text, int32_t x, int32_t y, int32_t vx, int32_t vy, int color,
               int32_t size) {
  LayOut(text, x, y, vx, vy, color, size, 0);
}

void WriteSpinningText(const char* text, int32_t x, int32_t y, int32_t vx, int32_t vy,
                       int color, int32_t size) {
  LayOut(text, x, y, vx, vy, color, size, 1);
}

void ShowShipNote(const char* text) {
  WriteText(text, ship->x, ship->y - NOTE_DROP, 0, -NOTE_SPEED, NOTE_COLOR,
            NOTE_SIZE_PER_STEP * (fieldScale / FIELD_SCALE_STEP));
}

void UpdateLetters(Surface* surface) {
  GameObject* next;
  for (GameObject* letter = letterList.head; letter; letter = next) {
    next = letter->next;
    letter->life--;
    if (letter->life == 0) {
      Unlink(&letterList, letter);
      PushFront(&freeList, letter);
    } else if (letter->life == LETTER_DIMS_AT) {
      letter->color--;  // the darker partner of a bright text colour
    }
    StepObject(surface, letter);
  }
}
