// The shots' per-frame update: ageing, fading, moving and drawing them, and
// the box around all of them that spares the opponents a walk of the shot
// list when no shot is near (the quick tests are inline in shots.h); and the
// walk of the shot list for an opponent's half-open hit box.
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

GameObject* FirstShotInBox(int32_t x, int32_t y, int32_t half) {
  for (GameObject* shot = shotList.head; shot; shot = shot->next)
    if (InBox(shot->x, shot->y, x, y, half)) return shot;
  return nullptr;
}
