// Asteroids: making one, breaking one into pieces or fragments, and the
// per-frame update with the crash into the ship and the shots.
#include "opponents/asteroids.h"

#include "display/palette.h"
#include "effects/debris.h"
#include "player/collide.h"
#include "player/shots.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "world/motion.h"
#include "world/play.h"

void SpawnAsteroid(int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t size, int color,
                   int32_t angle, int32_t speed, int32_t spin) {
  GameObject* a = PopFront(&freeList);
  if (!a) return;
  a->x = x;
  a->y = y;
  a->vx = vx;
  a->vy = vy;
  a->angle = angle;
  a->mass = 128 * size;
  a->spin = spin + (int32_t)RandomBelow(11) - 5;
  a->life = 100 * size;
  a->color = (uint8_t)color;
  a->pointCount = (uint8_t)(size + 1);
  // Corners spread evenly around the centre, each pushed on a little and
  // at a slightly uneven distance; the last point closes the outline.
  for (int32_t i = 0; i < size; i++) {
    a->shape[i].angle = (int32_t)RandomBelow(30) + (256 * i) / size;
    a->shape[i].radius = 100 * size + (int32_t)RandomBelow(80) - 80;
  }
  a->shape[size] = a->shape[0];
  a->vx += AlongX(angle, speed);
  a->vy += AlongY(angle, speed);
  PushFront(&asteroidList, a);
  enemyCount++;
}

// How many pieces an asteroid of p points breaks into.
static int32_t PieceCount(int32_t p) {
  if (p < 5) return 0;
  int32_t k = (int32_t)RandomBelow((p - 1) / 2);
  if (p > 5) k += p / 4;
  return k;
}

static void MakePieces(const GameObject* a, int32_t k) {
  int32_t size = a->pointCount - 1;
  if (k == 1) {
    int32_t x = a->x + (int32_t)RandomBelow(301) - 150;
    int32_t y = a->y + (int32_t)RandomBelow(301) - 150;
    SpawnAsteroid(x, y, a->vx, a->vy, size - 1, a->color, a->angle, 8, a->spin);
    return;
  }
  // A fast-turning parent throws its pieces much faster.
  int32_t base = k * a->spin * a->spin + 16;
  for (int32_t i = 0; i < k; i++) {
    int32_t x = a->x + (int32_t)RandomBelow(601) - 300;
    int32_t y = a->y + (int32_t)RandomBelow(601) - 300;
    int32_t speed = (int32_t)RandomBelow(4 * level) + base;
    int32_t heading = TurnAngle(a->angle, (int32_t)RandomBelow(32) + (256 * i) / k);
    SpawnAsteroid(x, y, a->vx, a->vy, size - k, a->color, heading, speed, a->spin / 2);
  }
}

// The sound of an asteroid of p points breaking into pieces, by its size:
// 9 points and more are large (a new level's are 7 to 10 on the normal
// field), 7 and 8 medium, 5 and 6 small; one of 4 or fewer never breaks
// into pieces (PieceCount), and one that makes none shatters.
static int BreakSound(int32_t p, int32_t pieces) {
  if (pieces == 0) return SOUND_ASTEROID_SHATTER;
  if (p >= 9) return SOUND_ASTEROID_LARGE;
  if (p >= 7) return SOUND_ASTEROID_MEDIUM;
  return SOUND_ASTEROID_SMALL;
}

void BreakAsteroid(Surface* surface, GameObject* a, GameObject* shot) {
  score += a->life;
  if (shot) shot->life = 1;
  int32_t k = PieceCount(a->pointCount);
  QueueSound(BreakSound(a->pointCount, k));
  if (k > 0) MakePieces(a, k);
  // The pieces are counted first, so only a last break without pieces
  // ends the level.
  if (--enemyCount <= 0) ShowBanner(LevelDone);
  a->color++;
  a->life = 0;
  if (k > 0) {
    ScatterSparks(surface, a);
    StepObject(surface, a);
  } else {
    ShatterObject(surface, a);
  }
  Unlink(&asteroidList, a);
  PushFront(&freeList, a);
}

// The ship ran into the asteroid and lost a life with lives left: it
// crashes, and the asteroid breaks as if shot.
static void CrashShip(Surface* surface, GameObject* a) {
  ship->life = -ship->life;
  ship->color = WHITE;
  ShatterObject(surface, ship);
  BreakAsteroid(surface, a, nullptr);
  ShowBanner(enemyCount != 0 ? GetReady : LevelDone);
}

void UpdateAsteroids(Surface* surface) {
  GameObject* next;
  for (GameObject* a = asteroidList.head; a; a = next) {
    next = a->next;
    int32_t h = a->life;
    StepObject(surface, a);
    if (ShipInBox(a->x, a->y, h) && HitShip(surface, a) == 1) {
      CrashShip(surface, a);
      continue;
    }
    GameObject* shot = FindShotInBox(a->x, a->y, h);
    if (shot) BreakAsteroid(surface, a, shot);
  }
}
