// The frame's polylines and pixels on GDI, held until the surface is
// closed and then drawn grouped by pen: each group is one pen selection
// and one PolyPolyline. A call joins the last group of its pen only when
// every call it is moved past draws in the same colour or lies at least
// two pixels away from it on the device, so each pixel ends in the colour
// it would have had from the calls one by one.
#pragma once

#include <windows.h>

#include <stdint.h>

// Holds a polyline of count points in the pen of palette index color, or
// a pixel (count 0, points[0]) in that colour, for the device context dc
// (whatever was held for another context is drawn first).
void HoldPolyline(HDC dc, int color, const POINT* points, int count);
void HoldPixel(HDC dc, int color, POINT point);

// Draws everything held, in groups, and holds nothing after.
void DrawHeld();

// What the groups saved, for the measuring tools and tests: calls held and
// the pen selections and line calls made for them.
struct HeldCounts {
  uint64_t polylines, pixels, penSelections, lineCalls;
};
extern HeldCounts heldCounts;
