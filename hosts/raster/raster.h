// The software rasteriser shared by the hosts that do not draw through GDI:
// it implements the drawing calls of the platform header (the isotropic
// view, pens, polylines, pixels, the palette's realisation) on one
// framebuffer of palette indices the size of the client area. The host
// sizes it, opens its one surface for the game and shows the pixels.
// Every erase and draw also marks the cells of 8 x 8 pixels its box
// covers, so that a host shows those and never compares frames.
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

// The cells touched since they were last taken, nonzero where an erase or
// a draw may have changed a pixel (a resize and ClearRaster mark them all):
// a row of cells is RasterCellWords() words, cell c of it bit c % 64 of
// word c / 64, the bits past the last column always 0. The host clears
// what it has shown.
// Cells of 8 x 8 pixels leave a third fewer pixels a frame to look at than
// cells of 16 x 16, for the same rectangles shown and the same drawing cost
// (tools/measure-present.sh, tools/measure-web.js).
enum { RASTER_CELL_SHIFT = 3, RASTER_CELL = 1 << RASTER_CELL_SHIFT };
int32_t RasterCellColumns();
int32_t RasterCellRows();
int32_t RasterCellWords();
uint64_t* RasterTouchedCells();
// Every cell to be shown again.
void TouchWholeRaster();

// Counters of the drawing calls, for the cost tests.
struct DrawCounts {
  uint64_t penSelections, polylines, pixels;
};
extern DrawCounts rasterDrawCounts;
