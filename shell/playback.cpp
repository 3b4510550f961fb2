// The player of a recording: its lines run in their order through the
// game's own handlers, a frame tick wherever the next line comes after one,
// and every check compared with the game as it now stands.
#include <stdio.h>
#include <string.h>

#include "shell/commands.h"
#include "shell/recording.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "world/object.h"
#include "world/play.h"

enum { MESSAGE_SIZE = 160 };

const char playbackTitle[] = "Korvanix - playing a recording";

static const Recording* played;
static RecordingCursor cursor;
static RecordedEvent next;     // the next line to run, once read
static int haveNext;
static int32_t heldKeys[RECORDED_KEYS_MAX];
static uint64_t ticksPlayed;
static char message[MESSAGE_SIZE];

uint64_t PlaybackTicks() { return ticksPlayed; }
const char* PlaybackMessage() { return message; }

static void Begin(const Recording* recording) {
  played = recording;
  if (recording) cursor = FirstRecordedEvent(recording);
  haveNext = 0;
  ticksPlayed = 0;
  message[0] = 0;
}

// 1 when the game agrees with the check; otherwise the message names the
// first field that differs.
static int Agrees(const RecordedEvent& e) {
  static const char* const names[] = {"seed", "score", "level", "ship x", "ship y", "life", "free"};
  const int64_t now[] = {randomSeed, score,      level, ship->x,
                         ship->y,    ship->life, CountRecords(&freeList)};
  for (int i = 0; i < 7; i++) {
    if (now[i] == e.check[i]) continue;
    snprintf(message, sizeof message, "differs at frame %llu: %s recorded %lld, replayed %lld",
             (unsigned long long)e.frame, names[i], (long long)e.check[i], (long long)now[i]);
    return 0;
  }
  return 1;
}

static void Run(GameWindow* window, const RecordedEvent& e) {
  switch (e.kind) {
    case RECORDED_HOLD:
      memcpy(heldKeys, e.keys, sizeof(int32_t) * (size_t)e.count);
      SetPlaybackKeys(heldKeys, e.count);
      break;
    case RECORDED_KEYDOWN:
      HandleKeyDown(window, e.code);
      break;
    case RECORDED_CHAR:
      HandleChar(window, e.code);
      break;
    case RECORDED_SYSKEY:
      HandleSystemKey(window, SYSTEM_KEY_DOWN, e.code, 0);
      break;
    case RECORDED_COMMAND:
      HandleSystemCommand(window, e.code);
      break;
    case RECORDED_OPEN:
      SetBossMode(0);
      break;
    case RECORDED_MINIMIZED:
      SetPlaybackMinimized((int)e.code);
      break;
    case RECORDED_TIMER:
      HandleBannerTimer(window, e.code);
      break;
  }
}

int PlayNextTick(GameWindow* window) {
  const Recording* r = played;
  if (!r) return PLAYBACK_ENDED;
  while (haveNext || (haveNext = NextRecordedEvent(r, &cursor, &next))) {
    const RecordedEvent& e = next;
    if (TicksBeforeEvent(e) > ticksPlayed) {
      RunFrameTick(window);
      ticksPlayed++;
      return PLAYBACK_TICKED;
    }
    haveNext = 0;
    if (e.kind == RECORDED_CHECK && !Agrees(e)) return PLAYBACK_DIFFERS;
    if (e.kind == RECORDED_END) {
      snprintf(message, sizeof message, "played to the end: %llu frames, every check agreed",
               (unsigned long long)ticksPlayed);
      return PLAYBACK_ENDED;
    }
    Run(window, e);
  }
  snprintf(message, sizeof message,
           "is cut short after line %llu: played %llu frames",
           (unsigned long long)r->lastLine, (unsigned long long)ticksPlayed);
  return PLAYBACK_CUT;
}

void StartPlayback(const Recording* recording) {
  UsePlaybackRecording(recording);
  Begin(recording);
}

void StopPlayback() {
  UsePlaybackRecording(nullptr);
  Begin(nullptr);
}

// Each tick's sounds are the watcher's to hear; the end silences them.
void PlayRecordingInWindow(GameWindow* window) {
  if (!played) return;
  int status = PlayNextTick(window);
  HandOverSounds(window, status == PLAYBACK_TICKED && WatcherHears(window));
  if (status == PLAYBACK_TICKED) return;
  StopTimer(window, FRAME_TIMER);
  char text[MESSAGE_SIZE + 32];
  snprintf(text, sizeof text, "The recording %s.", message);
  played = nullptr;  // the notice's own loop runs no more of it
  ShowNotice(window, appName, text);
  CloseGameWindow(window);
}
