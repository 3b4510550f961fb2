// StepObject: the single operation that moves an object and keeps its
// picture up to date by erasing its last drawing in colour 0 and drawing it
// anew. There is no back buffer; this discipline alone keeps the field clean.
#include "world/motion.h"

#include "display/palette.h"
#include "world/play.h"

static int32_t Wrap(int32_t v) {
  // The overshoot is dropped: the object reappears exactly on the far limit.
  if (v < -wrapLimit) return wrapLimit;
  if (v > wrapLimit) return -wrapLimit;
  return v;
}

// The outline's points at the object's new place and heading, written over
// the last drawing once that has been erased.
static void PlacePoints(GameObject* object, int count) {
  int32_t x = object->x, y = object->y;
  uint32_t heading = (uint32_t)object->angle;
  for (int i = 0; i < count; i++) {
    int32_t a = (int32_t)(((uint32_t)object->shape[i].angle + heading) & 255);
    int32_t r = object->shape[i].radius;
    object->drawn[i].x = x + cosTable[a] * r / 16384;
    object->drawn[i].y = y + sinTable[a] * r / 16384;
  }
}

void StepObject(Surface* surface, GameObject* object) {
  object->angle = (int32_t)((uint32_t)object->angle + (uint32_t)object->spin);
  object->x = Wrap(object->x + object->vx);
  object->y = Wrap(object->y + object->vy);

  // An object of no points is drawn as the pixel of its first.
  int count = object->pointCount > (int)MAX_POINTS ? (int)MAX_POINTS : (int)object->pointCount;
  if (count <= 1) {
    DrawPixel(surface, object->drawn[0], BLACK);
    if (object->life <= 0) return;
    PlacePoints(object, 1);
    DrawPixel(surface, object->drawn[0], object->color);
    return;
  }
  SelectPen(surface, BLACK);
  DrawPolyline(surface, object->drawn, count);
  if (object->life <= 0) return;
  PlacePoints(object, count);
  SelectPen(surface, object->color);
  DrawPolyline(surface, object->drawn, count);
}
