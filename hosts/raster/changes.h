// What a host shows of a frame: the cells of the framebuffer that the
// rasteriser's erases and draws touched since the last frame shown, as a
// few rectangles, so that only those go through the palette to the
// display. A host that keeps the frame as shown (converted through the
// palette) converts only the touched cells and shows the rectangles that
// take them in.
#pragma once

#include <stdint.h>

struct ChangedRect {
  int32_t x, y, width, height;
};

// Forgets what was shown (after a resize or a new palette: everything is
// new, and is converted again). This allocates on a new size.
void ForgetShown();

// The pixels of the touched cells, and no others, that changed since they
// were converted, through the palette into the same places of target (rows
// pitch bytes apart), leaving the cells touched. The host's target keeps
// every other pixel as converted before, since the last ForgetShown.
// Returns the pixels converted.
struct PixelPalette;
int64_t ConvertTouched(const PixelPalette* palette, uint8_t* target, int32_t pitch);

// The touched cells as rectangles to show, which take in short gaps of
// untouched cells, at most limit of them (more are given as their bounds),
// and takes them as shown. Returns how many.
int TakeChanges(ChangedRect* rects, int limit);
