// Levels and restarts.
#include "world/progress.h"

#include "world/banner.h"

int32_t level;
int32_t score;
int32_t highScore;
int32_t lastLifeScore;
char appName[32] = "Korvanix";

void ClearAndRestart(GameWindow*, int) {}

void StartPlay() {}

void ExpireBanner(GameWindow* window, int timerId) {
  // Stops whichever timer the id names, so banner timers 2 and 3 can both end through this path.
  StopTimer(window, timerId);
  bannerActive = 0;
  StartPlay();
}
