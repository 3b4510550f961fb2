// Splitters and their per-frame update. A splitter is a spinning square
// that comes in on the bottom edge and, after a while, divides into two
// halves that fly apart; pieces of size 1 no longer divide. One shot of
// any size scores 25 per unit of size; ramming the ship destroys it.
#include "opponents/splitters.h"

#include "display/palette.h"
#include "effects/debris.h"
#include "opponents/entry.h"
#include "player/collide.h"
#include "player/shots.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "world/motion.h"
#include "world/play.h"

enum {
  SPLITTER_MASS = 32, SPLITTER_COLOR = DK_GREEN, WRECK_COLOR = GREEN, RADIUS_PER_SIZE = 10,
  BOX_BASE = 150, BOX_PER_SIZE = 10, POINTS_PER_SIZE = 25, SPLITTER_SPIN = 15
};

int32_t splitterCountdown = FIRST_SPLITTER_COUNTDOWN;

// A closed square with its corners 100 from the centre, before the size
// is added to each radius.
static const PolarPoint splitterShape[5] = {{0, 100}, {64, 100}, {128, 100}, {192, 100},
                                            {0, 100}};

void SpawnSplitter(int32_t x, int32_t y, int32_t angle, int32_t size) {
  GameObject* splitter = PopFront(&freeList);
  if (!splitter) return;
  splitter->x = x;
  splitter->y = y;
  splitter->angle = angle;
  splitter->vx = splitter->vy = 0;
  splitter->spin = (int32_t)RandomBelow(2 * SPLITTER_SPIN + 1) - SPLITTER_SPIN;
  splitter->life = size;
  splitter->timer = (int32_t)RandomBelow(64) + 64;
  splitter->mass = SPLITTER_MASS;
  splitter->color = SPLITTER_COLOR;
  splitter->pointCount = 5;
  for (int i = 0; i < 5; i++) {
    splitter->shape[i] = splitterShape[i];
    splitter->shape[i].radius += RADIUS_PER_SIZE * size;
  }
  Launch(splitter, angle);
  PushFront(&splitterList, splitter);
  enemyCount++;
}

// A new splitter on the bottom edge: its place and heading are drawn even
// when the pool is empty.
static void ArriveSplitter() {
  int32_t x = RandomEntryX();
  int32_t angle = (int32_t)RandomBelow(256);
  SpawnSplitter(x, -wrapLimit, angle, 2 * level + 8);
}

static int32_t NextSplitterCountdown() { return (int32_t)RandomBelow(500) + 1000 - 4 * level; }

static const Arrival splitterArrival = {&splitterCountdown, ArriveSplitter,
                                        NextSplitterCountdown};

// Ramming by the ship, else the first shot in the box: either ends the
// splitter (size 0). Only a shot scores, 25 per unit of size. No hit
// leaves a splitter whole, so none sounds SOUND_SPLITTER_HIT; nor does a
// division, which is no hit.
static void TakeHits(Surface* surface, GameObject* splitter) {
  int32_t size = splitter->life;
  int32_t half = BOX_BASE + BOX_PER_SIZE * size;
  if (ShipInBox(splitter->x, splitter->y, half)) {
    HitShip(surface, splitter);  // a life it takes leaves the ship flying on
    splitter->life = 0;
    QueueSound(SOUND_SPLITTER_DESTROYED);
    return;
  }
  GameObject* shot = FindShotInBox(splitter->x, splitter->y, half);
  if (!shot) return;
  shot->life = 1;  // gone at its next update; it may still hit others now
  score += POINTS_PER_SIZE * size;
  splitter->life = 0;
  QueueSound(SOUND_SPLITTER_DESTROYED);
}

// The halves start on the parent's centre and fly off in opposite
// directions at the launch speed; the parent is erased now and destroyed
// at its next update. Size 1 never counts down.
static void CountDownToSplit(GameObject* splitter) {
  int32_t size = splitter->life;
  if (size <= 1) return;
  if (--splitter->timer > 0) return;
  int32_t heading = (int32_t)RandomBelow(256);
  SpawnSplitter(splitter->x, splitter->y, heading, size / 2);
  SpawnSplitter(splitter->x, splitter->y, heading + 128, size - size / 2);
  splitter->life = 0;
}

void UpdateSplitters(Surface* surface) {
  CountDownToArrival(splitterArrival);
  GameObject* next;
  for (GameObject* splitter = splitterList.head; splitter; splitter = next) {
    next = splitter->next;
    TakeHits(surface, splitter);
    if (splitter->life <= 0) {
      splitter->color = WRECK_COLOR;  // bright green fragments
      DestroyOpponent(surface, &splitterList, splitter);
      continue;
    }
    CountDownToSplit(splitter);
    StepObject(surface, splitter);  // a parent that just split is only erased
  }
}
