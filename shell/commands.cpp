// Keyboard, menu and timer commands shared by every host's window procedure
// or loop and the simulator: each message is recorded as its handling
// begins (when a recording is made), and ignored while a recording plays,
// whose player runs the handlers itself.
#include "shell/commands.h"

#include "display/virtual_keys.h"
#include "shell/status.h"
#include "player/ship.h"
#include "shell/recording.h"
#include "shell/settings.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "game/frame.h"
#include "world/play.h"
#include "game/progress.h"

int32_t bossMode;
int32_t soundOn = 1;
int32_t watcherSoundOn = 1;
const char bossTitle[] = "Windows Help";

static int Heard(int32_t setting, int minimized) { return setting && !bossMode && !minimized; }

int SoundAudible(int minimized) { return Heard(soundOn, minimized); }

int WatcherHears(GameWindow* window) {
  return Heard(watcherSoundOn, PlaybackMinimized() || WindowIsMinimized(window));
}

static int IsSoundKey(uint32_t character) { return character == 'm' || character == 'M'; }


void OnCreate(GameWindow* window) {
  StartPlay();
  StartTimer(window, FRAME_TIMER, (uint32_t)frameDelay);
  if (RecordingActive()) StartTimer(window, RECORD_FLUSH_TIMER, RECORD_FLUSH_PERIOD);
}

int HandleKeyDown(GameWindow* window, uint32_t virtualKey) {
  // Every key-down is consumed while a banner is pending.
  if (bannerActive == 1) return 1;
  if (virtualKey < KEY_F1 || virtualKey > KEY_F12) return 0;
  level = (int32_t)(virtualKey - KEY_F1);
  ClearAndRestart(window, LevelChosen);
  return 1;
}

int HandleChar(GameWindow* window, uint32_t character) {
  int32_t scale = fieldScale;
  switch (character) {
    case KEY_ESCAPE:
      SetBossMode(1);
      return 1;
    case '+':
      scale -= FIELD_SCALE_STEP;
      if (scale < MIN_FIELD_SCALE) scale = MIN_FIELD_SCALE;
      break;
    case '-':
      scale += FIELD_SCALE_STEP;
      if (scale > MAX_FIELD_SCALE) scale = MAX_FIELD_SCALE;
      break;
    case 'n':
    case 'N':
      scale = DEFAULT_FIELD_SCALE;
      break;
    case 'm':
    case 'M':
      soundOn = !soundOn;  // heard so from the next hand-over; play goes on
      return 1;
    default:
      return 0;
  }
  // The new scale, a black client and a restart, even at a limit.
  SetFieldScale(scale);
  ClearClientToBlack(window);
  ClearAndRestart(window, SizeChanged);
  return 1;
}

int HandleSystemKey(GameWindow* window, int message, uint32_t code, int withAlt) {
  if (withAlt) return 0;
  // F10 comes as a system key: its key-down chooses level 10 as the other
  // F-keys do, and its key-up is swallowed too, or the platform enters menu
  // mode and the keys that follow go to the menu. It makes no character; a
  // system character 121 is the letter "y".
  if (code == KEY_F10 && message != SYSTEM_CHAR) {
    if (message == SYSTEM_KEY_DOWN) HandleKeyDown(window, code);
    return 1;
  }
  if (code == KEY_TAB || code == KEY_SPACE) return 1;
  if (code != KEY_ESCAPE) return 0;
  if (message == SYSTEM_KEY_DOWN) SetBossMode(1);
  return 1;
}

// The About box is the host's, not the game's: a recording that plays
// shows none.
int HandleSystemCommand(GameWindow* window, uint32_t id) {
  if (id == CMD_NEW_GAME) {
    ClearAndRestart(window, GameOver);
    return 1;
  }
  if (id == CMD_ABOUT) {
    if (!PlaybackActive()) ShowAbout(window);
    return 1;
  }
  return 0;
}

void HandleBannerTimer(GameWindow* window, uint32_t id) {
  int32_t best = highScore;
  ExpireBanner(window, (int)id);
  if (highScore != best) SaveHighScore();  // a new game began after a better one
}

// The frame's one look at the keys and at the window's state.
FrameInput ReadFrameInput(GameWindow* window) {
  if (PlaybackActive()) return FrameInput{PlaybackControls(), PlaybackMinimized()};
  uint32_t controls = KeyControls(window);
  return FrameInput{controls, WindowIsMinimized(window)};
}

FrameInput RunFrameTick(GameWindow* window) {
  FrameInput input = ReadFrameInput(window);
  heldControls = input.controls;
  RecordTickStart(input.minimized);
  UpdateStatusLine(window, input.minimized);
  RunFrame(window);
  RecordTickEnd();
  return input;
}

// A message from the host is the game's only while no recording plays
// (whose player runs the handlers itself): then it is recorded, when
// record says so, as its handling begins.
static int Live(int record, int kind, uint32_t code) {
  if (PlaybackActive()) return 0;
  if (record) RecordMessage(kind, code);
  return 1;
}

int OnKeyDown(GameWindow* window, uint32_t virtualKey) {
  return Live(1, RECORDED_KEYDOWN, virtualKey) && HandleKeyDown(window, virtualKey);
}

// While a recording plays, "m" and "M" switch the watcher's own sound.
int OnChar(GameWindow* window, uint32_t character) {
  if (PlaybackActive() && IsSoundKey(character)) {
    watcherSoundOn = !watcherSoundOn;
    return 1;
  }
  return Live(1, RECORDED_CHAR, character) && HandleChar(window, character);
}

// Only a key-down without Alt changes the game.
int OnSystemKey(GameWindow* window, int message, uint32_t code, int withAlt) {
  return Live(message == SYSTEM_KEY_DOWN && !withAlt, RECORDED_SYSKEY, code) &&
         HandleSystemKey(window, message, code, withAlt);
}

// Only the game's own two commands are recorded; the others do nothing here.
int OnSystemCommand(GameWindow* window, uint32_t id) {
  return Live(id == CMD_NEW_GAME || id == CMD_ABOUT, RECORDED_COMMAND, id) &&
         HandleSystemCommand(window, id);
}

void OnOpenRequest() {
  if (Live(1, RECORDED_OPEN, 0)) SetBossMode(0);
}

void OnTimer(GameWindow* window, uint32_t id) {
  if (id == RECORD_FLUSH_TIMER) {
    FlushRecording();
  } else if (PlaybackActive()) {
    if (id == FRAME_TIMER) PlayRecordingInWindow(window);
  } else if (id == FRAME_TIMER) {
    FrameInput input = RunFrameTick(window);
    HandOverSounds(window, SoundAudible(input.minimized));
  } else if (id == BANNER_TIMER || id == SHORT_BANNER_TIMER) {
    RecordMessage(RECORDED_TIMER, id);
    HandleBannerTimer(window, id);
    HandOverSounds(window, SoundAudible(WindowIsMinimized(window)));
  }
}

// While a recording plays, boss mode is the game's flag alone: the window
// stays as it is and the frames go on, as the recording says.
void SetBossMode(int on) {
  if (PlaybackActive()) {
    if (on && !bossMode) {
      bossMode = 1;
      SilenceSounds(mainWindow);
    } else if (bossMode) {
      bossMode = 0;
    }
    return;
  }
  if (on && !bossMode) {
    bossMode = 1;
    StopTimer(mainWindow, FRAME_TIMER);
    HideGame(mainWindow, bossTitle);
    SilenceSounds(mainWindow);
    return;
  }
  if (!bossMode) return;
  bossMode = 0;
  UnhideGame(mainWindow, appName, on);
  StartTimer(mainWindow, FRAME_TIMER, (uint32_t)frameDelay);
}
