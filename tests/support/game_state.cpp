// Resetting the game's global state between tests.
#include "tests/support/game_state.h"

#include <string.h>

#include "display/headless.h"
#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "player/shots.h"
#include "shell/commands.h"
#include "world/banner.h"
#include "world/frame.h"
#include "world/progress.h"

void ResetGameState() {
  memset(objectPool, 0, sizeof objectPool);
  ObjectList* lists[] = {&freeList,   &shotList,     &debrisList,  &asteroidList,
                         &chaserList, &splitterList, &gunshipList, &enemyShotList,
                         &letterList, &prizeList};
  for (ObjectList* list : lists) list->head = list->tail = nullptr;
  ship = nullptr;
  randomSeed = 0;
  SetFieldScale(DEFAULT_FIELD_SCALE);
  frameDelay = DEFAULT_FRAME_DELAY;
  level = score = highScore = lastLifeScore = 0;
  bannerActive = enemyCount = 0;
  shields = shieldTime = bombs = bombTime = fireDelay = 0;
  heldControls = 0;
  shotBox = {32767, 32767, 32767, 32767};
  prizeCountdown = 1000;
  gunshipCountdown = 200;
  splitterCountdown = 1000;
  chaserCountdown = 1000;
  bossMode = 0;
  mainWindow = HeadlessWindow();
  SetWindowTitle(mainWindow, "Korvanix");
  RestoreWindow(mainWindow);
  ShowBossIcon(mainWindow, 0);
  ReleaseAllKeys();
  SetHeadlessActive(1);
  SetHeadlessTime(0);
  SetHeadlessTickBase(0);
  for (int id = 0; id < 8; id++) StopTimer(mainWindow, id);
  SetHeadlessClient(640, 480);
  ClearHeadlessSettings();
  headlessDrawCounts = DrawCounts();
}

void StartGameHeadless(uint32_t seed) {
  ResetGameState();
  SetHeadlessTickBase(seed);
  InitGame();
}

int ListLength(const ObjectList& list) {
  int n = 0;
  for (const GameObject* o = list.head; o; o = o->next) n++;
  return n;
}
