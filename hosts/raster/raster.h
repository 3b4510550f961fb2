// The software rasteriser shared by the hosts that do not draw through GDI:
// it implements the drawing calls of the platform header (the isotropic
// view, pens, polylines, pixels, the palette's realisation) on one
// framebuffer of palette indices the size of the client area. The host
// sizes it, opens its one surface for the game and shows the pixels.
#pragma once

#include <stdint.h>

#include "display/platform.h"

// Sets the framebuffer's size, all colour 0 (this allocates: start-up and
// resizing only). 0 for either side is an empty client that draws nothing.
void SetRasterSize(int32_t width, int32_t height);
int32_t RasterWidth();
int32_t RasterHeight();

// The pixels, row by row from the top; RasterPixel is 0 outside.
const uint8_t* RasterPixels();
uint8_t RasterPixel(int32_t x, int32_t y);

// The surface every frame draws on.
Surface* RasterSurface();

// Every pixel to colour 0.
void ClearRaster();

// Counters of the drawing calls, for the cost tests.
struct DrawCounts {
  uint64_t penSelections, polylines, pixels;
};
extern DrawCounts rasterDrawCounts;
