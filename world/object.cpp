// The object pool and its lists, the random generator and the sine tables.
#include "world/object.h"

#include <math.h>

// Holds the fixed pool of records and moves them between lists without allocating. A record has a
// single pair of links, so it can be on one list at a time: it is taken off one before it is
// pushed on another. ResetObjectPool must run before the lists or the ship are used, and
// BuildTrigTables before any angle is turned into a length.
GameObject objectPool[POOL_SIZE];
GameObject* ship;

ObjectList freeList;
ObjectList shotList;
ObjectList debrisList;
ObjectList asteroidList;
ObjectList chaserList;
ObjectList splitterList;
ObjectList gunshipList;
ObjectList enemyShotList;
ObjectList letterList;
ObjectList prizeList;

// ResetObjectPool empties the lists through this table, so a list left out would keep stale
// records.
const NamedList gameLists[LIST_COUNT] = {
    {"free", &freeList},         {"shot", &shotList},         {"debris", &debrisList},
    {"asteroid", &asteroidList}, {"chaser", &chaserList},     {"splitter", &splitterList},
    {"gunship", &gunshipList},   {"enemyshot", &enemyShotList}, {"letter", &letterList},
    {"prize", &prizeList}};

// DestroyAll lowers enemyCount once for each record on these lists.
ObjectList* const opponentLists[OPPONENT_LIST_COUNT] = {&asteroidList, &chaserList,
                                                        &splitterList, &gunshipList};

uint32_t randomSeed;
int32_t cosTable[256];
int32_t sinTable[256];

// The outline starts and ends at the centre, which closes it; the nose lies along the heading, the
// rear corners 32 steps either side of 128.
const PolarPoint shipShape[5] = {{0, 0}, {160, 150}, {0, 250}, {96, 150}, {0, 0}};

uint32_t RandomBelow(int32_t n) {
  randomSeed = randomSeed * 214013u + 2531011u;
  uint32_t r = (randomSeed >> 16) & 0x7fff;
  // Scales the 15-bit draw by its high part instead of a remainder; n = 0 gives 0. The product
  // must fit 32 bits, so n may not exceed 131076.
  return (r * (uint32_t)n) >> 15;
}

int32_t CountRecords(const ObjectList* list) {
  int32_t n = 0;
  for (const GameObject* o = list->head; o; o = o->next) n++;
  return n;
}

void PushFront(ObjectList* list, GameObject* object) {
  if (!list->head) {
    list->head = list->tail = object;
    object->prev = object->next = nullptr;
    return;
  }
  object->prev = nullptr;
  object->next = list->head;
  list->head->prev = object;
  list->head = object;
}

GameObject* PopFront(ObjectList* list) {
  GameObject* head = list->head;
  if (!head) return nullptr;
  if (head == list->tail) {
    list->head = list->tail = nullptr;
  } else {
    list->head = head->next;
    list->head->prev = nullptr;
  }
  return head;
}

// The object must be on this very list: a missing neighbour means that head or tail is moved
// instead. Its own links stay as they were.
void Unlink(ObjectList* list, GameObject* object) {
  if (object->prev)
    object->prev->next = object->next;
  else
    list->head = object->next;
  if (object->next)
    object->next->prev = object->prev;
  else
    list->tail = object->prev;
}

void BuildTrigTables() {
  // A step a little longer than 2 pi / 256: with the truncation it makes
  // only cosTable[0] reach a full 16384.
  const double angleStep = 0.024543693359375;
  for (int i = 0; i < 256; i++) {
    cosTable[i] = (int32_t)(16384.0 * cos(i * angleStep));
    sinTable[i] = (int32_t)(16384.0 * sin(i * angleStep));
  }
}

void ResetObjectPool() {
  for (const NamedList& l : gameLists) l.list->head = l.list->tail = nullptr;
  for (int i = 0; i < POOL_SIZE; i++) PushFront(&freeList, &objectPool[i]);
  // The ship is the last array record and is on no list from here on.
  ship = PopFront(&freeList);
  ship->pointCount = 5;
  ship->mass = 256;
  for (int i = 0; i < 5; i++) ship->shape[i] = shipShape[i];
}
