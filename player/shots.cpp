// The shots' per-frame update: ageing, fading, moving and drawing them, and
// the box around all of them that spares the opponents a walk of the shot
// list when no shot is near; and the half-open hit-box tests every opponent
// makes against the ship and the shots.
#include "player/shots.h"

#include "display/palette.h"
#include "world/motion.h"

ShotBox shotBox = {NO_SHOTS, NO_SHOTS, NO_SHOTS, NO_SHOTS};

enum {
  DKCYAN_FROM = 10,
  DKBLUE_FROM = 5,
};

// Lowers a shot's life, fades it, and returns it to the pool when it ends.
static void AgeShot(GameObject* shot) {
  shot->life--;
  if (shot->life <= 0) {
    Unlink(&shotList, shot);
    PushFront(&freeList, shot);
  } else if (shot->life == DKBLUE_FROM) {
    shot->color = DK_BLUE;
  } else if (shot->life == DKCYAN_FROM) {
    shot->color = DK_CYAN;
  }
}

static void Widen(int32_t x, int32_t y) {
  if (x < shotBox.minX)
    shotBox.minX = x;
  else if (x > shotBox.maxX)
    shotBox.maxX = x;
  if (y < shotBox.minY)
    shotBox.minY = y;
  else if (y > shotBox.maxY)
    shotBox.maxY = y;
}

void UpdateShots(Surface* surface) {
  GameObject* shot = shotList.head;
  if (!shot) {
    shotBox = {NO_SHOTS, NO_SHOTS, NO_SHOTS, NO_SHOTS};
    return;
  }
  // The box starts at the first shot where it was; every new centre widens
  // it, also that of a shot that has just ended.
  shotBox = {shot->x, shot->y, shot->x, shot->y};
  GameObject* next;
  for (; shot; shot = next) {
    next = shot->next;
    AgeShot(shot);
    StepObject(surface, shot);  // with life 0 this only erases
    Widen(shot->x, shot->y);
  }
}

// Whether (px, py) lies in [x - half, x + half) x [y - half, y + half): the
// low edges belong to the box, the high edges do not.
static int InBox(int32_t px, int32_t py, int32_t x, int32_t y, int32_t half) {
  return x - half <= px && px < x + half && y - half <= py && py < y + half;
}

GameObject* FindShotInBox(int32_t x, int32_t y, int32_t half) {
  if (x + half < shotBox.minX || x - half > shotBox.maxX || y + half < shotBox.minY ||
      y - half > shotBox.maxY)
    return nullptr;  // no shot can lie in the box
  for (GameObject* shot = shotList.head; shot; shot = shot->next)
    if (InBox(shot->x, shot->y, x, y, half)) return shot;
  return nullptr;
}

int ShipInBox(int32_t x, int32_t y, int32_t half) { return InBox(ship->x, ship->y, x, y, half); }
