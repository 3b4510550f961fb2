// Prizes and their per-frame update. A prize is a spinning star that comes
// in on the bottom edge, homes on the ship and gives a reward when the live
// ship touches it. Its kind shows in its colour and drops by one at random
// intervals until the prize vanishes. Prizes are no opponents: they do not
// count towards the level.
#include "opponents/prizes.h"

#include <stdio.h>

#include "display/palette.h"
#include "effects/debris.h"
#include "effects/letters.h"
#include "opponents/entry.h"
#include "player/collide.h"
#include "player/ship.h"
#include "player/shots.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "world/motion.h"
#include "world/play.h"

enum {
  PRIZE_INTERVAL = 1000, PRIZE_SPIN = 12, PRIZE_MASS = 1, PRIZE_BOX = 150,
  POINTS_PER_LEVEL = 1000, POINTS_AT_LEVEL_0 = 500, PRIZE_SHIELD_TIME = 15, SHIELD_COLOR = GREEN
};

// The kinds, from the weakest, which a prize decays towards.
enum { PointsPrize = 1, ShieldPrize = 2, BombPrize = 3, LifePrize = 4 };

int32_t prizeCountdown = FIRST_PRIZE_COUNTDOWN;

// A closed pentagram of radius 150.
static const PolarPoint prizeShape[6] = {{0, 150},  {102, 150}, {205, 150},
                                         {51, 150}, {154, 150}, {0, 150}};

// Red, green, blue, yellow for kinds 1 to 4; white for a prize decayed to 0.
static uint8_t PrizeColor(int32_t kind) { return (uint8_t)(2 * kind + 3); }

// Frames until the kind drops by one: 64 to 191.
static int32_t DecayTime() { return (int32_t)RandomBelow(128) + 64; }

void SpawnPrize() {
  GameObject* prize = PopFront(&freeList);
  if (!prize) return;
  prize->x = RandomEntryX();
  prize->y = -wrapLimit;
  prize->vx = prize->vy = 0;
  prize->angle = (int32_t)RandomBelow(256);
  prize->spin = RandomBelow(2) == 1 ? PRIZE_SPIN : -PRIZE_SPIN;
  prize->life = (int32_t)RandomBelow(4) + 1;
  prize->timer = DecayTime();
  prize->mass = PRIZE_MASS;
  prize->color = PrizeColor(prize->life);
  prize->pointCount = 6;
  for (int i = 0; i < 6; i++) prize->shape[i] = prizeShape[i];
  Launch(prize, prize->angle);
  PushFront(&prizeList, prize);
}

static int32_t NextPrizeCountdown() { return PRIZE_INTERVAL; }

static const Arrival prizeArrival = {&prizeCountdown, SpawnPrize, NextPrizeCountdown};

static void GiveReward(int32_t kind) {
  switch (kind) {
    case PointsPrize: {
      QueueSound(SOUND_PRIZE_POINTS);
      int32_t points = level != 0 ? POINTS_PER_LEVEL * level : POINTS_AT_LEVEL_0;
      score += points;
      char note[16];
      snprintf(note, sizeof note, "%ld", (long)points);
      ShowShipNote(note);
      break;
    }
    case ShieldPrize:
      QueueSound(SOUND_PRIZE_SHIELD);
      shieldTime = PRIZE_SHIELD_TIME;
      shields++;
      ship->color = SHIELD_COLOR;
      ShowShipNote("EXTRA SHIELD");
      break;
    case BombPrize:
      QueueSound(SOUND_PRIZE_BOMB);
      bombs++;
      ShowShipNote("EXTRA BOMB");
      break;
    case LifePrize:
      QueueSound(SOUND_PRIZE_LIFE);
      AwardExtraLife();  // and its own sound
      break;
  }
}

// Shattered in its colour, without a reward.
static void DestroyPrize(Surface* surface, GameObject* prize) {
  prize->life = 0;
  ShatterObject(surface, prize);
  Retire(&prizeList, prize);
}

// Touched by the ship (a reward only for a live ship) or hit by a shot (no
// reward, no score). Returns 1 when the prize is used up.
static int Collect(GameObject* prize) {
  if (ShipInBox(prize->x, prize->y, PRIZE_BOX)) {
    if (ship->life > 0) GiveReward(prize->life);
    return 1;
  }
  GameObject* shot = FindShotInBox(prize->x, prize->y, PRIZE_BOX);
  if (!shot) return 0;
  shot->life = 1;  // gone at its next update; it may still hit others now
  return 1;
}

// The kind drops by one when the timer runs out. Returns 1 when it has
// decayed to nothing.
static int Decay(GameObject* prize) {
  if (--prize->timer > 0) return 0;
  prize->life--;
  prize->timer = DecayTime();
  prize->color = PrizeColor(prize->life);
  return prize->life <= 0;
}

void UpdatePrizes(Surface* surface) {
  CountDownToArrival(prizeArrival);
  GameObject* next;
  for (GameObject* prize = prizeList.head; prize; prize = next) {
    next = prize->next;
    if (Collect(prize) || Decay(prize)) {
      DestroyPrize(surface, prize);
      continue;
    }
    HomeOnShip(prize);
    StepObject(surface, prize);
  }
}
