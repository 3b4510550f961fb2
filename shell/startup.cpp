// Start-up and shut-down of the game, and the text of the first-run notice.
#include "shell/startup.h"

#include "display/palette.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "shell/settings_store.h"
#include "effects/banner.h"
#include "world/object.h"
#include "world/play.h"

// Start-up runs in two stages: InitGame prepares the palette, tiles, seed, tables, settings and
// object pool, then ReadStartUpSettings fetches the high score and placement. StartUpInWindow runs
// both in that order and gives up if the first fails. A seed passed to ChooseSeed waits in two
// statics until InitGame takes it.
static const char licenseTitle[] = "Korvanix License";
static const char licenseText[] =
    "Korvanix is freeware. You may use it, copy it and give it to others free of "
    "charge, as long as it is passed on complete and unchanged.\r\n"
    "\r\n"
    "It comes with no warranty of any kind: you use it at your own risk, and its "
    "author accepts no liability for any loss or damage it may cause.\r\n"
    "\r\n"
    "This notice is shown only once.";

static int seedChosen;
static uint32_t chosenSeed;

int ParseSeed(const char* text, uint32_t* seed) {
  uint64_t value = 0;
  if (!*text) return 0;
  for (const char* p = text; *p; p++) {
    // Checked before multiplying, so value stays far below 64-bit overflow: 429496729 may take one
    // more digit, and 4294967296 is then refused after the loop.
    if (*p < '0' || *p > '9' || value > 429496729u) return 0;
    value = value * 10 + (uint64_t)(*p - '0');
  }
  if (value > 4294967295u) return 0;
  *seed = (uint32_t)value;
  return 1;
}

void ChooseSeed(uint32_t seed) {
  seedChosen = 1;
  chosenSeed = seed;
}

int InitGame() {
  if (!LoadPalette()) return 0;
  if (!LoadTiles()) return 0;
  // A playing recording's seed wins over a chosen one, and the tick count serves only when neither
  // exists.
  randomSeed = PlaybackActive() ? PlaybackSeed() : seedChosen ? chosenSeed : MillisecondTicks();
  seedChosen = 0;  // the next start-up's own again
  BuildTrigTables();
  LoadSettings();
  ResetObjectPool();
  return 1;
}

StartPlacement ReadStartUpSettings(int32_t platformChoice, const PlacementLimits* limits) {
  SettingsKey* key = OpenGameSettings("");
  ReadHighScore(key);
  StartPlacement placement = ReadStartPlacement(key, platformChoice);
  CloseGameSettings(key);
  CheckStartPlacement(&placement, platformChoice, limits);
  // ReadGameNumber fails during playback, so ReadHighScore has just left 0 here.
  if (PlaybackActive()) highScore = PlaybackHighScore();
  RecordStartUp();
  return placement;
}

void ShowFirstRunNotice(GameWindow* window) {
  if (PlaybackActive()) return;
  SettingsKey* key = OpenGameSettings("");
  // A marker that cannot be read counts as due, so the notice shows again.
  if (LicenseNoticeDue(key)) {
    ShowNotice(window, licenseTitle, licenseText);
    MarkLicenseRead(key);
  }
  CloseGameSettings(key);
}

int StartUpInWindow(GameWindow* window) {
  if (!InitGame()) return 0;
  // Limits that no placement can fail; the returned placement is dropped anyway.
  const PlacementLimits anywhere = {0, 0, 0, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  ReadStartUpSettings(0, &anywhere);
  mainWindow = window;
  OnCreate(window);
  ShowFirstRunNotice(window);
  return 1;
}

void ShutDown(GameWindow* window, const ClosingWindow* closing) {
  StopTimer(window, FRAME_TIMER);
  StopTimer(window, SHORT_BANNER_TIMER);
  StopTimer(window, BANNER_TIMER);
  // Stopped before FinishRecording, so that no flush falls due on a completed recording.
  StopTimer(window, RECORD_FLUSH_TIMER);
  FinishRecording();
  SaveSettings(closing);  // nothing is written while a recording plays
}
