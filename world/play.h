// The state of play that every part of the game reads: the game window and
// the program's name, the field's scale and wrap limit, the frame period,
// the level and the score.
#pragma once

#include <stdint.h>

#include "display/platform.h"

enum { DEFAULT_FIELD_SCALE = 12288, MIN_FIELD_SCALE = 4096, MAX_FIELD_SCALE = 20480,
       FIELD_SCALE_STEP = 1024, WRAP_MARGIN = 300, DEFAULT_FRAME_DELAY = 50 };

// The game's timers by id: 1 drives the frames, 2 and 3 end banners, 4
// pushes what is recorded out to its file once a second.
enum { FRAME_TIMER = 1, BANNER_TIMER = 2, SHORT_BANNER_TIMER = 3, RECORD_FLUSH_TIMER = 4,
       RECORD_FLUSH_PERIOD = 1000 };

extern GameWindow* mainWindow;  // the game window, once it exists
extern char appName[32];        // the program's name

extern int32_t fieldScale;  // half-size of the visible world, world units
extern int32_t wrapLimit;   // always fieldScale + 300
extern int32_t frameDelay;  // frame timer period, milliseconds

// Sets fieldScale and, with it, wrapLimit.
void SetFieldScale(int32_t scale);

// The size step the player sees: (12288 - fieldScale) / 1024, -8..8.
int32_t FieldSizeStep();

extern int32_t level;          // level being played; 0 while leftovers are played out
extern int32_t score;
extern int32_t highScore;
extern int32_t lastLifeScore;  // score at which the last extra life was given
