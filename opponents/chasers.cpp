// Chasers and their per-frame update. A chaser is a spinning bow-tie that
// comes in on the bottom edge and homes on the ship; its colour tells the
// hit points left, and each shot scores 500 times the points before it.
#include "opponents/chasers.h"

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
  CHASER_SPIN = -12, MASS_PER_POINT = 32, CHASER_BOX = 150, POINTS_PER_HIT = 500,
  BRIGHTEST_COLOR = MAGENTA, STRONG_COLOR = WHITE
};

int32_t chaserCountdown = FIRST_CHASER_COUNTDOWN;

// Two triangles that meet at the centre.
static const PolarPoint chaserShape[5] = {{160, 150}, {224, 100}, {96, 100}, {32, 150},
                                          {160, 150}};

// 15 - hit points: dark magenta with one left, down to black with 15, and
// magenta once the last is gone. More than 15 hit points would leave the
// palette, so such a chaser shows white, the colour of the strong ones.
static uint8_t ChaserColor(int32_t hitPoints) {
  if (hitPoints > BRIGHTEST_COLOR) return STRONG_COLOR;
  if (hitPoints < 0) return BRIGHTEST_COLOR;
  return (uint8_t)(BRIGHTEST_COLOR - hitPoints);
}

void SpawnChaser() {
  GameObject* chaser = PopFront(&freeList);
  if (!chaser) return;
  chaser->x = RandomEntryX();
  chaser->y = -wrapLimit;
  chaser->vx = chaser->vy = 0;
  chaser->angle = (int32_t)RandomBelow(256);
  chaser->spin = CHASER_SPIN;
  chaser->life = (int32_t)RandomBelow(level) + 1;
  chaser->mass = MASS_PER_POINT * (chaser->life + 2);
  chaser->color = ChaserColor(chaser->life);
  chaser->pointCount = 5;
  for (int i = 0; i < 5; i++) chaser->shape[i] = chaserShape[i];
  Launch(chaser, chaser->angle);
  PushFront(&chaserList, chaser);
  enemyCount++;
}

static int32_t NextChaserCountdown() { return (int32_t)RandomBelow(900) + 100 - 2 * level; }

static const Arrival chaserArrival = {&chaserCountdown, SpawnChaser, NextChaserCountdown};

// Ramming by the ship, else the first shot in the box; each costs one hit
// point. Returns 1 when the chaser has no hit points left.
static int TakeHits(Surface* surface, GameObject* chaser) {
  if (ShipInBox(chaser->x, chaser->y, CHASER_BOX)) {
    HitShip(surface, chaser);  // a life it takes leaves the ship flying on
    chaser->life--;
    chaser->color = ChaserColor(chaser->life);
    if (chaser->life > 0) QueueSound(SOUND_CHASER_HIT);
    return chaser->life <= 0;
  }
  GameObject* shot = FindShotInBox(chaser->x, chaser->y, CHASER_BOX);
  if (!shot) return 0;
  shot->life = 1;  // gone at its next update; it may still hit others now
  score += POINTS_PER_HIT * chaser->life;
  chaser->life--;
  chaser->color = ChaserColor(chaser->life);
  if (chaser->life <= 0) return 1;
  QueueSound(SOUND_CHASER_HIT);
  ScatterSparks(surface, chaser);
  return 0;
}

void UpdateChasers(Surface* surface) {
  CountDownToArrival(chaserArrival);
  GameObject* next;
  for (GameObject* chaser = chaserList.head; chaser; chaser = next) {
    next = chaser->next;
    if (TakeHits(surface, chaser)) {
      QueueSound(SOUND_CHASER_DESTROYED);
      DestroyOpponent(surface, &chaserList, chaser);  // in magenta
      continue;
    }
    HomeOnShip(chaser);
    StepObject(surface, chaser);
  }
}
