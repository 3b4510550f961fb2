// The frame's drawing held and drawn grouped by pen (held_drawing.h). The
// calls are held in the order they come; each one either joins the last
// group of its colour or opens a new group at the end. Joining moves it
// before every call of the groups after that one, and that changes no
// pixel when each of those draws in the same colour or touches no pixel it
// touches: then every pixel's last writer, or one of its colour, stays
// last. Whether two calls may meet is told from their boxes in logical
// units: the device mapping is monotonic on each axis, every pixel of a
// polyline lies in the device box of its points, and boxes kept more than
// two pixels' worth of units apart map to device boxes that do not meet.
#include "hosts/win32/held_drawing.h"

#include "hosts/win32/graphics.h"

enum {
  HELD_CALLS = 512,
  HELD_POINTS = 4096,
  CHECK_BUDGET = 64,  // box tests one call may spend on being moved; then it opens a group
  NO_GROUP = -1
};

struct Box {
  int64_t left, top, right, bottom;
};

struct HeldCall {
  int32_t first, count;  // its points in heldPoints; count 0: a pixel at heldPoints[first]
  Box box;               // the points' box, widened by the margin on every side
  int16_t next;          // the next call of its group
  uint8_t color;
};

// A line group: polylines of one colour. A pixel group: pixels of any
// colours in the order they came, only ever added to while it is the last
// group.
struct Group {
  Box box;  // the union of its calls' boxes
  int16_t head, tail;
  int32_t calls, points;
  uint8_t color, pixels;
};

HeldCounts heldCounts;

static HDC heldDc;
static int64_t margin;  // logical units every box is widened by; -1: no call is moved
static POINT heldPoints[HELD_POINTS];
static int32_t heldPointCount;
static HeldCall calls[HELD_CALLS];
static int32_t callCount;
static Group groups[HELD_CALLS];
static int32_t groupCount;
static int16_t lastLineGroup[PALETTE_SIZE] = {NO_GROUP, NO_GROUP, NO_GROUP, NO_GROUP,
                                              NO_GROUP, NO_GROUP, NO_GROUP, NO_GROUP,
                                              NO_GROUP, NO_GROUP, NO_GROUP, NO_GROUP,
                                              NO_GROUP, NO_GROUP, NO_GROUP, NO_GROUP};
// A group's points one after the other, and their counts, for PolyPolyline.
static POINT gathered[HELD_POINTS];
static DWORD gatheredCounts[HELD_CALLS];

static int64_t Magnitude(LONG v) { return v < 0 ? -(int64_t)v : (int64_t)v; }

// A pixel's worth of logical units on the context's mapping, rounded up,
// and one more: two boxes widened by it that do not meet lie more than two
// pixels apart. -1 when the mapping has an empty viewport.
static int64_t MarginOf(HDC dc) {
  SIZE window = {0, 0}, viewport = {0, 0};
  if (!GetWindowExtEx(dc, &window) || !GetViewportExtEx(dc, &viewport)) return -1;
  if (viewport.cx == 0 || viewport.cy == 0) return -1;
  int64_t ux = (Magnitude(window.cx) + Magnitude(viewport.cx) - 1) / Magnitude(viewport.cx);
  int64_t uy = (Magnitude(window.cy) + Magnitude(viewport.cy) - 1) / Magnitude(viewport.cy);
  return (ux > uy ? ux : uy) + 1;
}

static int Meet(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

static void Widen(Box* into, const Box& b) {
  if (b.left < into->left) into->left = b.left;
  if (b.top < into->top) into->top = b.top;
  if (b.right > into->right) into->right = b.right;
  if (b.bottom > into->bottom) into->bottom = b.bottom;
}

// Whether the call may be moved before every call of the groups after
// group g: each draws in its colour or cannot meet it.
static int MayMovePast(const HeldCall& call, int g) {
  if (margin < 0) return g == groupCount - 1;
  int budget = CHECK_BUDGET;
  for (int h = g + 1; h < groupCount; h++) {
    const Group& group = groups[h];
    if (--budget < 0) return 0;
    if (!Meet(call.box, group.box)) continue;
    // A line group after g is of another colour; a pixel group may hold
    // pixels of the call's own.
    for (int m = group.head; m != NO_GROUP; m = calls[m].next) {
      if (--budget < 0) return 0;
      if (calls[m].color != call.color && Meet(call.box, calls[m].box)) return 0;
    }
  }
  return 1;
}

static void Append(int g, int i) {
  Group& group = groups[g];
  calls[group.tail].next = (int16_t)i;
  group.tail = (int16_t)i;
  group.calls++;
  group.points += calls[i].count;
  Widen(&group.box, calls[i].box);
}

static void OpenGroup(int i, int pixels) {
  Group& group = groups[groupCount];
  group.box = calls[i].box;
  group.head = group.tail = (int16_t)i;
  group.calls = 1;
  group.points = calls[i].count;
  group.color = calls[i].color;
  group.pixels = (uint8_t)pixels;
  if (!pixels) lastLineGroup[calls[i].color] = (int16_t)groupCount;
  groupCount++;
}

static void Place(int i) {
  const HeldCall& call = calls[i];
  if (call.count == 0) {
    if (groupCount > 0 && groups[groupCount - 1].pixels)
      Append(groupCount - 1, i);
    else
      OpenGroup(i, 1);
    return;
  }
  int g = lastLineGroup[call.color];
  if (g != NO_GROUP && MayMovePast(call, g))
    Append(g, i);
  else
    OpenGroup(i, 0);
}

// Starts holding for the context, or makes room: what was held for another
// context, or what fills the room, is drawn first.
static void MakeRoom(HDC dc, int points) {
  if (dc != heldDc || callCount == HELD_CALLS || heldPointCount + points > HELD_POINTS)
    DrawHeld();
  if (!heldDc) {
    heldDc = dc;
    margin = MarginOf(dc);
  }
}

static void Hold(HDC dc, int color, const POINT* points, int count) {
  int stored = count > 0 ? count : 1;
  MakeRoom(dc, stored);
  HeldCall& call = calls[callCount];
  call.first = heldPointCount;
  call.count = count;
  call.color = (uint8_t)(color & 15);
  call.next = NO_GROUP;
  Box box = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (int k = 0; k < stored; k++) {
    heldPoints[heldPointCount + k] = points[k];
    Box at = {points[k].x, points[k].y, points[k].x, points[k].y};
    Widen(&box, at);
  }
  int64_t m = margin < 0 ? 0 : margin;
  call.box = {box.left - m, box.top - m, box.right + m, box.bottom + m};
  heldPointCount += stored;
  Place(callCount++);
}

void HoldPolyline(HDC dc, int color, const POINT* points, int count) {
  if (count < 2 || count > HELD_POINTS) {
    // Nothing to gain from holding it: drawn in its place among the rest.
    DrawHeld();
    SelectObject(dc, gamePens[color & 15]);
    Polyline(dc, points, count);
    return;
  }
  heldCounts.polylines++;
  Hold(dc, color, points, count);
}

void HoldPixel(HDC dc, int color, POINT point) {
  heldCounts.pixels++;
  Hold(dc, color, &point, 0);
}

static void DrawPixels(const Group& group) {
  for (int i = group.head; i != NO_GROUP; i = calls[i].next) {
    const POINT& p = heldPoints[calls[i].first];
    SetPixel(heldDc, p.x, p.y, PALETTEINDEX(calls[i].color));
  }
}

static void DrawLines(const Group& group) {
  const HeldCall& first = calls[group.head];
  if (group.calls == 1) {
    Polyline(heldDc, heldPoints + first.first, first.count);
  } else {
    int32_t n = 0, k = 0;
    for (int i = group.head; i != NO_GROUP; i = calls[i].next) {
      for (int32_t p = 0; p < calls[i].count; p++) gathered[n + p] = heldPoints[calls[i].first + p];
      n += calls[i].count;
      gatheredCounts[k++] = (DWORD)calls[i].count;
    }
    PolyPolyline(heldDc, gathered, gatheredCounts, (DWORD)k);
  }
  heldCounts.lineCalls++;
}

void DrawHeld() {
  if (callCount > 0) {
    HGDIOBJ pen = GetCurrentObject(heldDc, OBJ_PEN);
    for (int g = 0; g < groupCount; g++) {
      const Group& group = groups[g];
      if (group.pixels) {
        DrawPixels(group);
        continue;
      }
      if (pen != gamePens[group.color]) {
        pen = gamePens[group.color];
        SelectObject(heldDc, pen);
        heldCounts.penSelections++;
      }
      DrawLines(group);
    }
  }
  for (int16_t& g : lastLineGroup) g = NO_GROUP;
  callCount = heldPointCount = groupCount = 0;
  heldDc = nullptr;
}
