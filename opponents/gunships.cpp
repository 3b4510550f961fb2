// Gunships, their shots and the per-frame updates of both. A gunship comes
// in on the bottom edge, flies forward under constant thrust against a
// drag, turns at a rate it changes every time it fires, and fires green
// bars that meet nothing but the ship.
#include "opponents/gunships.h"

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
  GUNSHIP_MASS = 256, GUNSHIP_COLOR = CYAN, LAST_HIT_COLOR = DK_CYAN, GUNSHIP_BOX = 200,
  GUNSHIP_THRUST = 8, GUNSHIP_DRAG = 16, POINTS_PER_HIT = 1000,
  ENEMY_SHOT_MASS = 8, ENEMY_SHOT_SPIN = 10, ENEMY_SHOT_COLOR = GREEN, ENEMY_SHOT_FADED = DK_GREEN,
  ENEMY_SHOT_FADE_AT = 7, ENEMY_SHOT_BOX = 200, MUZZLE_SPEED = 200
};

int32_t gunshipCountdown = FIRST_GUNSHIP_COUNTDOWN;

// Nose 250 ahead, a cross-bar hanging from it, the tail through the rear
// corners to a point 150 behind the centre. An open polyline.
static const PolarPoint gunshipShape[8] = {{160, 150}, {0, 250}, {192, 30}, {64, 30},
                                           {0, 250},   {96, 150}, {128, 150}, {160, 150}};

// A bar 100 long through the shot's centre, along its heading.
static const PolarPoint enemyShotShape[2] = {{128, 50}, {0, 50}};

void SpawnGunship() {
  GameObject* gunship = PopFront(&freeList);
  if (!gunship) return;
  gunship->x = RandomEntryX();
  gunship->y = -wrapLimit;
  gunship->vx = gunship->vy = 0;
  gunship->mass = GUNSHIP_MASS;
  gunship->angle = (int32_t)RandomBelow(256);
  gunship->spin = 0;
  gunship->life = (int32_t)RandomBelow(level) + 1;
  gunship->timer = (int32_t)RandomBelow(10) + 2;
  gunship->color = GUNSHIP_COLOR;
  gunship->pointCount = 8;
  for (int i = 0; i < 8; i++) gunship->shape[i] = gunshipShape[i];
  Launch(gunship, gunship->angle);
  PushFront(&gunshipList, gunship);
  enemyCount++;
}

void FireEnemyShot(GameObject* gunship) {
  GameObject* shot = PopFront(&freeList);
  if (!shot) return;
  QueueSound(SOUND_ENEMY_SHOT);
  shot->x = gunship->x;
  shot->y = gunship->y;
  shot->vx = gunship->vx;
  shot->vy = gunship->vy;
  shot->mass = ENEMY_SHOT_MASS;
  shot->angle = TurnAngle(gunship->angle, (int32_t)RandomBelow(5) - 2);
  shot->spin = RandomBelow(2) == 0 ? -ENEMY_SHOT_SPIN : ENEMY_SHOT_SPIN;
  shot->life = (int32_t)RandomBelow(8) + 16;
  shot->color = ENEMY_SHOT_COLOR;
  shot->pointCount = 2;
  shot->shape[0] = enemyShotShape[0];
  shot->shape[1] = enemyShotShape[1];
  // A longer-lived shot also flies faster.
  shot->vx += AlongX(shot->angle, shot->life + MUZZLE_SPEED);
  shot->vy += AlongY(shot->angle, shot->life + MUZZLE_SPEED);
  PushFront(&enemyShotList, shot);
}

static int32_t NextGunshipCountdown() { return (int32_t)RandomBelow(1000) + 1000 - 8 * level; }

static const Arrival gunshipArrival = {&gunshipCountdown, SpawnGunship, NextGunshipCountdown};

// The wreck is always cyan, whatever its last hit point made it.
static void DestroyGunship(Surface* surface, GameObject* gunship) {
  QueueSound(SOUND_GUNSHIP_DESTROYED);
  gunship->color = GUNSHIP_COLOR;
  DestroyOpponent(surface, &gunshipList, gunship);
}

// Ramming by the ship, else the first shot in the box. Each costs one hit
// point, and a shot scores 1000 times the hit points before it. Returns 1
// when the gunship has been destroyed.
static int TakeHits(Surface* surface, GameObject* gunship) {
  if (ShipInBox(gunship->x, gunship->y, GUNSHIP_BOX)) {
    HitShip(surface, gunship);  // a life it takes leaves the ship flying on
    if (--gunship->life <= 0) return 1;
    if (gunship->life == 1) gunship->color = LAST_HIT_COLOR;
    QueueSound(SOUND_GUNSHIP_HIT);
    return 0;
  }
  GameObject* shot = FindShotInBox(gunship->x, gunship->y, GUNSHIP_BOX);
  if (!shot) return 0;
  shot->life = 1;  // gone at its next update; it may still hit others now
  score += POINTS_PER_HIT * gunship->life;
  if (--gunship->life <= 0) return 1;
  if (gunship->life == 1) gunship->color = LAST_HIT_COLOR;
  QueueSound(SOUND_GUNSHIP_HIT);
  ScatterSparks(surface, gunship);
  return 0;
}

// Constant thrust along the heading against a drag of 1/16 of the speed.
static void Thrust(GameObject* gunship) {
  gunship->vx += AlongX(gunship->angle, GUNSHIP_THRUST);
  gunship->vy += AlongY(gunship->angle, GUNSHIP_THRUST);
  gunship->vx -= gunship->vx / GUNSHIP_DRAG;
  gunship->vy -= gunship->vy / GUNSHIP_DRAG;
}

// When the timer runs out: a new timer, a new turn rate, and a shot.
static void TurnAndFire(GameObject* gunship) {
  if (--gunship->timer > 0) return;
  gunship->timer = (int32_t)RandomBelow(10);
  gunship->spin = (int32_t)RandomBelow(11) - 5;
  FireEnemyShot(gunship);
}

void UpdateGunships(Surface* surface) {
  CountDownToArrival(gunshipArrival);
  GameObject* next;
  for (GameObject* gunship = gunshipList.head; gunship; gunship = next) {
    next = gunship->next;
    if (TakeHits(surface, gunship)) {
      DestroyGunship(surface, gunship);
      continue;
    }
    Thrust(gunship);
    TurnAndFire(gunship);
    StepObject(surface, gunship);
  }
}

void UpdateEnemyShots(Surface* surface) {
  GameObject* next;
  for (GameObject* shot = enemyShotList.head; shot; shot = next) {
    next = shot->next;
    if (ShipInBox(shot->x, shot->y, ENEMY_SHOT_BOX)) {
      HitShip(surface, shot);
      shot->life = 1;  // a shot that reaches the ship ends, shield or not
    }
    shot->life--;
    if (shot->life == 0)
      Retire(&enemyShotList, shot);
    else if (shot->life == ENEMY_SHOT_FADE_AT)
      shot->color = ENEMY_SHOT_FADED;
    StepObject(surface, shot);  // with life 0 this only erases
  }
}
