// The one record of everything that moves, its fixed pool and the lists the
// records live on; the random generator and the fixed-point sine tables.
#pragma once

#include <stdint.h>

#include "display/platform.h"

enum { POOL_SIZE = 150, MAX_POINTS = 14 };

// A shape vertex relative to an object's centre and heading.
struct PolarPoint {
  int32_t angle;   // 1/256 turn; only the low 8 bits matter
  int32_t radius;  // world units
};

struct GameObject {
  GameObject* next;
  GameObject* prev;
  int32_t x, y;    // centre, world units, y up
  int32_t vx, vy;  // world units per frame
  int32_t mass;
  int32_t angle;   // heading, stored unmasked
  int32_t spin;
  int32_t life;    // kind-dependent; <= 0 is erased and not redrawn
  int32_t timer;
  uint8_t color;   // palette index 0..15
  uint8_t pointCount;
  PolarPoint shape[MAX_POINTS];
  ScreenPoint drawn[MAX_POINTS];
};

struct ObjectList {
  GameObject* head;
  GameObject* tail;
};

extern GameObject objectPool[POOL_SIZE];
extern GameObject* ship;

extern ObjectList freeList;  // records not in use
extern ObjectList shotList;
extern ObjectList debrisList;
extern ObjectList asteroidList;
extern ObjectList chaserList;
extern ObjectList splitterList;
extern ObjectList gunshipList;
extern ObjectList enemyShotList;
extern ObjectList letterList;
extern ObjectList prizeList;

// Every list in its fixed order with the name the simulator's trace gives
// it: freeList first, then the lists of things in play in the order in
// which the trace prints them.
enum { LIST_COUNT = 10, FIRST_PLAY_LIST = 1 };
struct NamedList {
  const char* name;
  ObjectList* list;
};
extern const NamedList gameLists[LIST_COUNT];

// The opponents that enemyCount counts, in the order a restart destroys
// them.
enum { OPPONENT_LIST_COUNT = 4 };
extern ObjectList* const opponentLists[OPPONENT_LIST_COUNT];

extern uint32_t randomSeed;
extern int32_t cosTable[256];
extern int32_t sinTable[256];

// The ship's arrowhead outline.
extern const PolarPoint shipShape[5];

// 0..n-1 from the linear congruential generator; always advances it.
uint32_t RandomBelow(int32_t n);

// The number of records on a list.
int32_t CountRecords(const ObjectList* list);

void PushFront(ObjectList* list, GameObject* object);
GameObject* PopFront(ObjectList* list);
void Unlink(ObjectList* list, GameObject* object);

// Fills cosTable and sinTable (16384 = 1.0, truncated toward zero).
void BuildTrigTables();

// A heading turned by some amount: headings are stored unmasked and wrap
// modulo 2^32.
inline int32_t TurnAngle(int32_t angle, int32_t turn) {
  return (int32_t)((uint32_t)angle + (uint32_t)turn);
}

// The length r along angle a, each component truncated toward zero.
inline int32_t AlongX(int32_t a, int32_t r) { return cosTable[a & 255] * r / 16384; }
inline int32_t AlongY(int32_t a, int32_t r) { return sinTable[a & 255] * r / 16384; }

// Puts every pool record on freeList in array order and takes the ship.
void ResetObjectPool();
