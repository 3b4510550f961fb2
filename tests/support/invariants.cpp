// The world's invariants.
#include "tests/support/invariants.h"

#include "hosts/headless/headless.h"
#include "player/shots.h"
#include "effects/banner.h"
#include "world/object.h"

// Walks one list both ways, marking its records; empty text when sound.
static std::string CheckList(const NamedList& l, int* owner, int index, int* length) {
  std::string name = l.name;
  const GameObject* prev = nullptr;
  *length = 0;
  for (const GameObject* o = l.list->head; o; prev = o, o = o->next) {
    // The distance from the start of the pool gives the record's number, which must pass the range
    // check before it may index owner.
    long i = o - objectPool;
    if (i < 0 || i >= POOL_SIZE) return name + ": a record outside the pool";
    // A record met a second time on the same list stops here too, since its first visit marked it,
    // so a cycle cannot keep the walk going.
    if (owner[i] >= 0) return name + ": record " + std::to_string(i) + " is also on " + gameLists[owner[i]].name;
    if (o == ship) return name + ": holds the ship";
    if (o->prev != prev) return name + ": record " + std::to_string(i) + " has a wrong prev";
    owner[i] = index;
    if (++*length > POOL_SIZE) return name + ": a loop";
  }
  // After the walk prev is the last record, or null for an empty list, whose tail must then be
  // null as well.
  if (l.list->tail != prev) return name + ": tail is not the last record";
  return "";
}

static std::string CheckRecord(const char* list, const GameObject* o) {
  std::string where = std::string(list) + " record " + std::to_string(o - objectPool);
  if (o->color > 15) return where + ": colour " + std::to_string(o->color);
  if (o->pointCount < 1 || o->pointCount > 14) return where + ": " + std::to_string(o->pointCount) + " points";
  return "";
}

// Returns the first problem found. The links are checked before anything else, because the later
// loops follow next without a guard and would not end on a looped list.
std::string CheckWorld() {
  // Shared by the CheckList calls for all lists: -1 means not seen yet, otherwise the index of the
  // list that holds the record.
  int owner[POOL_SIZE];
  for (int& o : owner) o = -1;
  int total = 1;  // the ship
  for (int i = 0; i < LIST_COUNT; i++) {
    int length;
    std::string problem = CheckList(gameLists[i], owner, i, &length);
    if (!problem.empty()) return problem;
    total += length;
  }
  // No record can be counted twice by now, so a smaller total means that some record has dropped
  // off every list.
  if (total != POOL_SIZE) return "the lists hold " + std::to_string(total) + " records with the ship";
  for (int i = FIRST_PLAY_LIST; i < LIST_COUNT; i++)
    for (const GameObject* o = gameLists[i].list->head; o; o = o->next) {
      std::string problem = CheckRecord(gameLists[i].name, o);
      if (!problem.empty()) return problem;
    }
  std::string shipProblem = CheckRecord("ship", ship);
  if (!shipProblem.empty()) return shipProblem;
  int enemies = 0;
  for (const ObjectList* l : opponentLists)
    for (const GameObject* o = l->head; o; o = o->next) enemies++;
  if (enemies != enemyCount)
    return "enemyCount " + std::to_string(enemyCount) + " but " + std::to_string(enemies) + " opponents";
  // The || gives 0 or 1, so with both timers running bannerActive must still be 1.
  int pending = HeadlessTimerRunning(BANNER_TIMER) || HeadlessTimerRunning(SHORT_BANNER_TIMER);
  if (bannerActive != pending) return "bannerActive " + std::to_string(bannerActive) + " with timers " + std::to_string(pending);
  for (const GameObject* s = shotList.head; s; s = s->next)
    if (s->x < shotBox.minX || s->x > shotBox.maxX || s->y < shotBox.minY || s->y > shotBox.maxY)
      return "a shot outside shotBox";
  return "";
}
