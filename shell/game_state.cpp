// Saving, restoring and clearing the game's globals, all in one place.
#include "shell/game_state.h"

#include <string.h>

#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "world/play.h"

// Copies the game's globals one by one into a caller's record and back, and clears them by
// restoring a record of starting values. A global that joins the record needs a line in both
// directions, and one in the clearing if it doesn't start at zero. The ship and the lists are kept
// as raw pointers, so a record is only good within the running process.
void SaveGameState(GameState* s) {
  memcpy(s->pool, objectPool, sizeof objectPool);
  s->ship = ship;
  for (int i = 0; i < LIST_COUNT; i++) s->lists[i] = *gameLists[i].list;
  s->randomSeed = randomSeed;
  s->fieldScale = fieldScale;
  s->frameDelay = frameDelay;
  s->level = level;
  s->score = score;
  s->highScore = highScore;
  s->lastLifeScore = lastLifeScore;
  s->bannerActive = bannerActive;
  s->enemyCount = enemyCount;
  s->shields = shields;
  s->shieldTime = shieldTime;
  s->bombs = bombs;
  s->bombTime = bombTime;
  s->fireDelay = fireDelay;
  s->heldControls = heldControls;
  for (int i = 0; i < CONTROL_COUNT; i++) s->keys[i] = *controlBindings[i].key;
  s->prizeCountdown = prizeCountdown;
  s->gunshipCountdown = gunshipCountdown;
  s->splitterCountdown = splitterCountdown;
  s->chaserCountdown = chaserCountdown;
  s->bossMode = bossMode;
  s->soundOn = soundOn;
  s->watcherSoundOn = watcherSoundOn;
  s->shotBox = shotBox;
  memcpy(s->statusCells, statusCells, sizeof statusCells);
  s->statusLength = statusLength;
}

void RestoreGameState(const GameState* s) {
  memcpy(objectPool, s->pool, sizeof objectPool);
  ship = s->ship;
  for (int i = 0; i < LIST_COUNT; i++) *gameLists[i].list = s->lists[i];
  randomSeed = s->randomSeed;
  SetFieldScale(s->fieldScale);
  // Changes only the variable: a frame timer already running keeps its period until StartTimer is
  // called again.
  frameDelay = s->frameDelay;
  level = s->level;
  score = s->score;
  highScore = s->highScore;
  lastLifeScore = s->lastLifeScore;
  bannerActive = s->bannerActive;
  enemyCount = s->enemyCount;
  shields = s->shields;
  shieldTime = s->shieldTime;
  bombs = s->bombs;
  bombTime = s->bombTime;
  fireDelay = s->fireDelay;
  heldControls = s->heldControls;
  // FirstOfKey compares its table with the bindings at each call, so new keys need no further
  // notice.
  for (int i = 0; i < CONTROL_COUNT; i++) *controlBindings[i].key = s->keys[i];
  prizeCountdown = s->prizeCountdown;
  gunshipCountdown = s->gunshipCountdown;
  splitterCountdown = s->splitterCountdown;
  chaserCountdown = s->chaserCountdown;
  // Only the flag: unlike SetBossMode, this neither hides the window nor stops the frame timer.
  bossMode = s->bossMode;
  soundOn = s->soundOn;
  watcherSoundOn = s->watcherSoundOn;
  // Must match the restored shotList, or FindShotInBox could pass over shots that are there.
  shotBox = s->shotBox;
  memcpy(statusCells, s->statusCells, sizeof statusCells);
  statusLength = s->statusLength;
}

void ClearGameState() {
  // Kept between calls, but each call writes the same values, so it stays correct.
  static GameState start;  // zero: the pool, the lists, the ship and most counters
  start.fieldScale = DEFAULT_FIELD_SCALE;
  start.frameDelay = DEFAULT_FRAME_DELAY;
  for (int i = 0; i < CONTROL_COUNT; i++) start.keys[i] = controlBindings[i].defaultKey;
  start.prizeCountdown = FIRST_PRIZE_COUNTDOWN;
  start.gunshipCountdown = FIRST_GUNSHIP_COUNTDOWN;
  start.splitterCountdown = FIRST_SPLITTER_COUNTDOWN;
  start.chaserCountdown = FIRST_CHASER_COUNTDOWN;
  start.shotBox = {NO_SHOTS, NO_SHOTS, NO_SHOTS, NO_SHOTS};
  start.soundOn = start.watcherSoundOn = 1;
  // From here ship is null, so UpdateShip must not run until there is a ship again.
  RestoreGameState(&start);
  // Queued sounds and recordings lie outside the record, so they are ended separately.
  ClearQueuedSounds();
  StartRecording(nullptr);
  StopPlayback();
}
