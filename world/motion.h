// StepObject: the single operation that moves an object and keeps its
// picture up to date by erasing its last drawing in colour 0 and drawing it
// anew (turn, move, wrap, erase, redraw). There is no back buffer; this
// discipline alone keeps the field clean. Every updater steps every record
// of its list each frame, so all of it is inline.
#pragma once

#include "display/palette.h"
#include "world/object.h"
#include "world/play.h"

// A coordinate moved past the wrap limit reappears exactly on the far
// limit: the overshoot is dropped.
inline int32_t WrapCoordinate(int32_t v) {
  if (v < -wrapLimit) return wrapLimit;
  if (v > wrapLimit) return -wrapLimit;
  return v;
}

// Turns and moves the object; returns its new centre. The centre is handed
// on as made, not read back from the record: a read of both halves of a
// point just written separately waits for the writes.
inline ScreenPoint MoveObject(GameObject* object) {
  object->angle = TurnAngle(object->angle, object->spin);
  int32_t x = WrapCoordinate(object->x + object->vx);
  int32_t y = WrapCoordinate(object->y + object->vy);
  object->x = x;
  object->y = y;
  return {x, y};
}

// Point i of the object's outline around the centre at the given heading.
inline ScreenPoint PlacedPoint(const GameObject* object, int i, ScreenPoint centre,
                               uint32_t heading) {
  int32_t a = (int32_t)(((uint32_t)object->shape[i].angle + heading) & 255);
  int32_t r = object->shape[i].radius;
  return {centre.x + cosTable[a] * r / 16384, centre.y + sinTable[a] * r / 16384};
}

// StepObject for an object of count points, 2 to MAX_POINTS: the outline's
// points are written over the last drawing once that has been erased.
inline void StepOutline(Surface* surface, GameObject* object, int count) {
  SelectPen(surface, BLACK);
  DrawPolyline(surface, object->drawn, count);
  ScreenPoint centre = MoveObject(object);
  if (object->life <= 0) return;
  uint32_t heading = (uint32_t)object->angle;
  for (int i = 0; i < count; i++) object->drawn[i] = PlacedPoint(object, i, centre, heading);
  SelectPen(surface, object->color);
  DrawPolyline(surface, object->drawn, count);
}

// StepObject for an object of no point or one, drawn as the pixel of its
// first point; a spark's point is the centre itself.
inline void StepPixel(Surface* surface, GameObject* object) {
  DrawPixel(surface, object->drawn[0], BLACK);
  ScreenPoint centre = MoveObject(object);
  if (object->life <= 0) return;
  ScreenPoint p = object->shape[0].radius == 0
                      ? centre
                      : PlacedPoint(object, 0, centre, (uint32_t)object->angle);
  object->drawn[0] = p;
  DrawPixel(surface, p, object->color);
}

// Erases the object's last drawing in colour 0, turns and moves it and,
// while its life lasts, draws it anew. The drawing calls do not look at
// the record, so the erasing comes first: nothing of the move has to be
// kept across it.
inline void StepObject(Surface* surface, GameObject* object) {
  if (object->pointCount <= 1)
    StepPixel(surface, object);
  else
    StepOutline(surface, object, object->pointCount > MAX_POINTS ? (int)MAX_POINTS
                                                                 : (int)object->pointCount);
}
