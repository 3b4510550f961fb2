// StepObject: the single operation that moves an object and keeps its
// picture up to date by erasing its last drawing in colour 0 and drawing it
// anew. There is no back buffer; this discipline alone keeps the field clean.
#include "world/motion.h"

#include "world/frame.h"

static int32_t Wrap(int32_t v) {
  // The overshoot is dropped: the object reappears exactly on the far limit.
  if (v < -wrapLimit) return wrapLimit;
  if (v > wrapLimit) return -wrapLimit;
  return v;
}

void StepObject(Surface* surface, GameObject* object) {
  object->angle = (int32_t)((uint32_t)object->angle + (uint32_t)object->spin);
  object->x = Wrap(object->x + object->vx);
  object->y = Wrap(object->y + object->vy);

  ScreenPoint points[MAX_POINTS];
  int count = object->pointCount > (int)MAX_POINTS ? (int)MAX_POINTS : (int)object->pointCount;
  for (int i = count - 1; i >= 0; i--) {
    int32_t a = (int32_t)(((uint32_t)object->shape[i].angle + (uint32_t)object->angle) & 255);
    int32_t r = object->shape[i].radius;
    points[i].x = object->x + cosTable[a] * r / 16384;
    points[i].y = object->y + sinTable[a] * r / 16384;
  }

  if (count <= 1) {
    DrawPixel(surface, object->drawn[0], 0);
    if (object->life <= 0) return;
    DrawPixel(surface, points[0], object->color);
    object->drawn[0] = points[0];
    return;
  }
  SelectPen(surface, 0);
  DrawPolyline(surface, object->drawn, count);
  if (object->life <= 0) return;
  SelectPen(surface, object->color);
  DrawPolyline(surface, points, count);
  for (int i = 0; i < count; i++) object->drawn[i] = points[i];
}
