// StepObject: the single operation that moves an object and keeps its
// picture up to date by erasing its last drawing in colour 0 and drawing it
// anew. There is no back buffer; this discipline alone keeps the field clean.
// The move and the pixels are inline in motion.h; the outlines are here.
#include "world/motion.h"

// The outline's points are written over the last drawing once that has
// been erased.
void StepOutline(Surface* surface, GameObject* object, int count) {
  SelectPen(surface, BLACK);
  DrawPolyline(surface, object->drawn, count);
  ScreenPoint centre = MoveObject(object);
  if (object->life <= 0) return;
  uint32_t heading = (uint32_t)object->angle;
  for (int i = 0; i < count; i++) object->drawn[i] = PlacedPoint(object, i, centre, heading);
  SelectPen(surface, object->color);
  DrawPolyline(surface, object->drawn, count);
}
