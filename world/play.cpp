// The shared state of play and the field's scale.
#include "world/play.h"

// Defines the state shared by play; SetFieldScale changes scale and wrap limit together, so
// objects wrap just outside the visible field.
GameWindow* mainWindow;
char appName[32] = "Korvanix";

int32_t fieldScale = DEFAULT_FIELD_SCALE;
int32_t wrapLimit = DEFAULT_FIELD_SCALE + WRAP_MARGIN;
int32_t frameDelay = DEFAULT_FRAME_DELAY;

void SetFieldScale(int32_t scale) {
  fieldScale = scale;
  wrapLimit = scale + WRAP_MARGIN;
}

// A smaller field gives a larger step: 4096 gives 8.
int32_t FieldSizeStep() { return (DEFAULT_FIELD_SCALE - fieldScale) / FIELD_SCALE_STEP; }

int32_t level;
int32_t score;
int32_t highScore;
int32_t lastLifeScore;
