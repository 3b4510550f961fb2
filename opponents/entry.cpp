// Entry, launch, homing and the end of an opponent, shared by the gunships,
// splitters, chasers and prizes.
#include "opponents/entry.h"

#include "effects/debris.h"
#include "effects/banner.h"
#include "world/play.h"

enum { LAUNCH_BASE = 15, PULL_LIMIT = 16, DRAG_DIVISOR = 16 };

int32_t RandomEntryX() { return (int32_t)RandomBelow(2 * wrapLimit) - wrapLimit; }

void Launch(GameObject* object, int32_t angle) {
  int32_t speed = 2 * (level + LAUNCH_BASE);
  object->vx += AlongX(angle, speed);
  object->vy += AlongY(angle, speed);
}

// The pull on one axis: the distance, halved until it is within 16.
static int32_t Pull(int32_t distance) {
  while (distance < -PULL_LIMIT || distance > PULL_LIMIT) distance /= 2;
  return distance;
}

void HomeOnShip(GameObject* object) {
  int32_t dx = Pull(ship->x - object->x);
  object->vx = object->vx + dx - object->vx / DRAG_DIVISOR;
  int32_t dy = Pull(ship->y - object->y);
  object->vy = object->vy + dy - object->vy / DRAG_DIVISOR;
}

void Retire(ObjectList* list, GameObject* object) {
  Unlink(list, object);
  PushFront(&freeList, object);
}

void DestroyOpponent(Surface* surface, ObjectList* list, GameObject* object) {
  enemyCount--;
  if (enemyCount <= 0) ShowBanner(LevelDone);
  ShatterObject(surface, object);
  Retire(list, object);
}
