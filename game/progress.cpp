// The progress of play: a restart by command, the resumption of play when a
// banner ends, and the asteroids of a new level.
#include "game/progress.h"

#include "display/palette.h"
#include "effects/debris.h"
#include "effects/letters.h"
#include "opponents/asteroids.h"
#include "player/ship.h"
#include "effects/banner.h"
#include "game/frame.h"
#include "world/play.h"

void ClearAndRestart(GameWindow* window, int kind) {
  Surface* surface = BeginDraw(window);
  if (kind == LevelChosen) {
    // The abandoned game's score is not compared with the high score.
    score = 0;
    ship->life = -3;
  } else {
    ship->life = 0;
    ship->color = WHITE;
  }
  ShatterObject(surface, ship);
  ShowBanner(kind);
  // The level banner the last destruction asks for is swallowed by the
  // banner just shown.
  for (ObjectList* list : opponentLists) DestroyAll(surface, list);
  CloseSurface(window, surface);
}

static void BeginNewGame() {
  int32_t s = fieldScale / 1024;
  // The program's name rises from the lower half of the field.
  WriteText(appName, 0, -(wrapLimit / 2), 0, 150, YELLOW, 100 * s);
  ship->life = 3;
  if (score > highScore) highScore = score;
  score = 0;
  lastLifeScore = 0;
  level = 0;
  bombs = 3;
  shields = 3;
}

static void BeginNextLevel() {
  level++;
  int32_t s = fieldScale / 1024;
  int32_t n = level + 5 + ((fieldScale - DEFAULT_FIELD_SCALE) / 1024) / 3;
  for (int32_t i = 0; i < n; i++) {
    int32_t x = (int32_t)RandomBelow(2 * fieldScale) - fieldScale;
    int32_t y = (int32_t)RandomBelow(2 * fieldScale) - fieldScale;
    int32_t speed = 2 * s + 14 + (int32_t)RandomBelow(level * s);
    int32_t angle = (int32_t)RandomBelow(16384);
    int color = RandomBelow(2) == 0 ? DK_GREY : DK_YELLOW;
    int32_t size = 6 + (int32_t)RandomBelow(s / 2 - 2);
    SpawnAsteroid(x, y, 0, 0, size, color, angle, speed, 0);
  }
}

void StartPlay() {
  if (ship->life == 0) {
    BeginNewGame();
  } else if (ship->life < 0) {
    ship->life = -ship->life;
    bombs = 3;
    shields = 3;
  }
  ship->x = ship->y = 0;
  ship->vx = ship->vy = 0;
  ship->angle = 64;
  ship->spin = 0;
  ship->color = GREEN;
  shieldTime = 30;
  // Shots still in flight vanish at their next update.
  for (GameObject* shot = shotList.head; shot; shot = shot->next) shot->life = 1;
  if (enemyCount != 0) return;
  BeginNextLevel();
}

void ExpireBanner(GameWindow* window, int timerId) {
  StopTimer(window, timerId);
  bannerActive = 0;
  StartPlay();
}
