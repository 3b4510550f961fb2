// Start-up of the game world.
#include "display/graphics.h"
#include "shell/settings.h"
#include "world/object.h"

// Loads the display resources, giving up at the first failure, then prepares seed, tables,
// settings and pool.
int InitGame() {
  if (!LoadPalette()) return 0;
  if (!CreatePens()) return 0;
  if (!LoadTiles()) return 0;
  randomSeed = MillisecondTicks();
  BuildTrigTables();
  LoadSettings();
  ResetObjectPool();
  return 1;
}
