// What a host shows of a frame: the framebuffer compared with what was
// last shown, in cells of 32 x 32 pixels, so that only the cells the game
// drew on or erased go to the display.
#pragma once

#include <stdint.h>

struct ChangedRect {
  int32_t x, y, width, height;
};

// Forgets what was shown (after a resize: everything is new).
void ForgetShown();

// The changed cells of the framebuffer (RasterPixels) as rectangles, at
// most limit of them (more are given as their bounds), and takes them as
// shown. Returns how many.
int TakeChanges(ChangedRect* rects, int limit);
