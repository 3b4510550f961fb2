// The frame driver: the view mapping of the field onto the client area and
// one frame's updaters.
#pragma once

#include "display/platform.h"

// A surface for the client area in world units: y up, origin at the centre,
// min(w/2, h/2) / fieldScale pixels per unit, the game palette realised.
Surface* BeginDraw(GameWindow* window);

// One frame: the ten updaters in their fixed order.
void RunFrame(GameWindow* window);
