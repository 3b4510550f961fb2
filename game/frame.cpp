// The frame driver.
#include "game/frame.h"

#include "effects/debris.h"
#include "effects/letters.h"
#include "opponents/asteroids.h"
#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "player/shots.h"
#include "world/play.h"

Surface* BeginDraw(GameWindow* window) {
  int32_t w, h;
  GetClientSize(window, &w, &h);
  Surface* surface = OpenClientSurface(window);
  SetIsotropicView(surface, fieldScale, w / 2, -(h / 2), w / 2, h / 2);
  RealizeGamePalette(surface);
  return surface;
}

void RunFrame(GameWindow* window) {
  Surface* surface = BeginDraw(window);
  // The ship moves first so that every test of the frame sees it where it
  // now is; the shots move before any opponent looks at them.
  UpdateShip(surface);
  UpdateDebris(surface);
  UpdateShots(surface);
  UpdateAsteroids(surface);
  UpdateChasers(surface);
  UpdateSplitters(surface);
  UpdateGunships(surface);
  UpdateEnemyShots(surface);
  UpdateLetters(surface);
  UpdatePrizes(surface);
  CloseSurface(window, surface);
}
