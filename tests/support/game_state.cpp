// Resetting the game's global state between tests.
#include "tests/support/game_state.h"

#include <string.h>

#include "hosts/headless/headless.h"
#include "hosts/raster/raster.h"
#include "shell/game_state.h"
#include "shell/startup.h"
#include "world/play.h"

// Puts the game's globals and the headless host back to starting values, then on request starts a
// game from there, so each test begins from known state.
void ResetGameState() {
  ClearGameState();
  mainWindow = HeadlessWindow();
  ResetHeadlessWindow("Korvanix");
  ReleaseAllKeys();
  SetHeadlessTime(0);
  SetHeadlessTickBase(0);
  StopHeadlessTimers();
  SetHeadlessClient(640, 480);
  ClearHeadlessSettings();
  ClearHeadlessSounds();
  rasterDrawCounts = DrawCounts();
}

void StartGameHeadless(uint32_t seed) {
  ResetGameState();
  // The seed must follow the reset, which sets the tick base to 0.
  SetHeadlessTickBase(seed);
  InitGame();
}

int ListLength(const ObjectList& list) {
  int n = 0;
  for (const GameObject* o = list.head; o; o = o->next) n++;
  return n;
}
