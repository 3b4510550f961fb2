// The frame driver: the view mapping of the field onto the client area, the
// field's scale and wrap limit, the frame period, and one frame's updaters.
#pragma once

#include "display/platform.h"

enum { DEFAULT_FIELD_SCALE = 12288, MIN_FIELD_SCALE = 4096, MAX_FIELD_SCALE = 20480,
       FIELD_SCALE_STEP = 1024, WRAP_MARGIN = 300, DEFAULT_FRAME_DELAY = 50 };

extern GameWindow* mainWindow;  // the game window, once it exists
extern int32_t fieldScale;  // half-size of the visible world, world units
extern int32_t wrapLimit;   // always fieldScale + 300
extern int32_t frameDelay;  // frame timer period, milliseconds

// Sets fieldScale and, with it, wrapLimit.
void SetFieldScale(int32_t scale);

// The size step the player sees: (12288 - fieldScale) / 1024, -8..8.
int32_t FieldSizeStep();

// A surface for the client area in world units: y up, origin at the centre,
// min(w/2, h/2) / fieldScale pixels per unit, the game palette realised.
Surface* BeginDraw(GameWindow* window);

// One frame: the ten updaters in their fixed order.
void RunFrame(GameWindow* window);
