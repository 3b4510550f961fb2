// The board's verification of a run: the recording replayed from a fresh
// game state in this process, as the simulator replays it, watching for the
// tick in which the last life is lost.
#include "hosts/board/verify.h"

#include <stdio.h>
#include <string.h>

#include "hosts/headless/headless.h"
#include "shell/game_state.h"
#include "shell/host_kit.h"
#include "shell/recording.h"
#include "world/object.h"
#include "world/play.h"

static int Refuse(char* message, size_t size, const char* text) {
  snprintf(message, size, "%s", text);
  return 0;
}

static int AllowedByte(unsigned char c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x7E);
}

// The frame of the last line when it is "end F" (blanks around it allowed).
static int EndFrame(const char* text, size_t length, uint64_t* frame) {
  size_t stop = length - 1, start = stop;  // text[stop] is the last line feed
  while (start > 0 && text[start - 1] != '\n') start--;
  while (start < stop && (text[start] == ' ' || text[start] == '\t')) start++;
  while (stop > start && (text[stop - 1] == ' ' || text[stop - 1] == '\t' || text[stop - 1] == '\r'))
    stop--;
  if (stop - start < 5 || memcmp(text + start, "end ", 4) != 0) return 0;
  uint64_t f = 0;
  for (size_t i = start + 4; i < stop; i++) {
    if (text[i] < '0' || text[i] > '9' || f > 100000000000ull) return 0;
    f = f * 10 + (uint64_t)(text[i] - '0');
  }
  *frame = f;
  return 1;
}

int PrecheckRecording(const char* text, size_t length, uint64_t maxFrames, char* message,
                      size_t size) {
  unsigned long long line = 1;
  for (size_t i = 0; i < length; i++) {
    line += text[i] == '\n';
    if (AllowedByte((unsigned char)text[i])) continue;
    snprintf(message, size, "line %llu: a byte 0x%02X, which is not text", line,
             (unsigned char)text[i]);
    return 0;
  }
  uint64_t end = 0;
  if (length == 0 || text[length - 1] != '\n' || !EndFrame(text, length, &end))
    return Refuse(message, size, "the recording is incomplete: it has no end line");
  if (end > maxFrames) {
    snprintf(message, size, "the recording ends at frame %llu, beyond the limit of %llu",
             (unsigned long long)end, (unsigned long long)maxFrames);
    return 0;
  }
  return 1;
}

// Inputs that change the game other than by playing it: a command, an F-key,
// F10 as a system key, a size key.
static int Forbidden(const RecordedEvent& e) {
  switch (e.kind) {
    case RECORDED_COMMAND: return 1;
    case RECORDED_KEYDOWN: return e.code >= KEY_F1 && e.code <= KEY_F12;
    case RECORDED_SYSKEY: return e.code == KEY_F10;
    case RECORDED_CHAR: return e.code == '+' || e.code == '-' || e.code == 'n' || e.code == 'N';
  }
  return 0;
}

static const char* KindName(int kind) {
  switch (kind) {
    case RECORDED_COMMAND: return "command";
    case RECORDED_KEYDOWN: return "keydown";
    case RECORDED_SYSKEY: return "syskey";
  }
  return "char";
}

// The first forbidden event, or 0 when there is none.
static int FirstForbidden(const Recording& r, RecordedEvent* found) {
  RecordingCursor c = FirstRecordedEvent(&r);
  while (NextRecordedEvent(&r, &c, found))
    if (Forbidden(*found)) return 1;
  return 0;
}

// Every "DrawDelay" line must say the game's own period.
static int FrameDelayChanged(const Recording& r) {
  size_t at = 0;
  RecordedSetting s;
  while (NextRecordedSetting(&r, &at, &s))
    if (s.subkey[0] == 0 && strcmp(s.name, "DrawDelay") == 0 && strcmp(s.text, "50") != 0) return 1;
  return 0;
}

// The game as a program that has just started has it, headless and with an
// empty client (nothing is drawn).
static void FreshGame() {
  ClearGameState();
  ResetHeadlessWindow("Korvanix");
  ReleaseAllKeys();
  StopHeadlessTimers();
  ClearHeadlessSettings();
  SetHeadlessClient(0, 0);
  SetHeadlessTime(0);
  SetHeadlessTickBase(0);
}

// Refuses the forbidden event: it comes before the first game's end.
static int RefuseEvent(const RecordedEvent& e, VerifiedRun* run) {
  snprintf(run->message, sizeof run->message,
           "line %llu: %s %u at frame %llu, before the end of the first game",
           (unsigned long long)e.line, KindName(e.kind), e.code, (unsigned long long)e.frame);
  return 0;
}

// Plays the whole recording; the first game's end is noted in run. The
// forbidden event, when there is one, is refused as soon as the replay
// reaches its frame with that game still going.
static int Replay(const Recording& r, const RecordedEvent* forbidden, VerifiedRun* run) {
  FreshGame();
  StartPlayback(&r);
  if (!StartUpInWindow(HeadlessWindow())) return Refuse(run->message, sizeof run->message, "the game could not start");
  run->fieldSize = FieldSizeStep();
  int status, ended = 0;
  for (;;) {
    if (!ended && forbidden && PlaybackTicks() + 1 >= forbidden->frame) {
      StopPlayback();
      return RefuseEvent(*forbidden, run);
    }
    if ((status = PlayNextTick(mainWindow)) != PLAYBACK_TICKED) break;
    if (ended || ship->life != 0) continue;
    ended = 1;
    run->frames = PlaybackTicks();
    run->score = score;
    run->level = level;
  }
  int ok = 0;
  if (status == PLAYBACK_DIFFERS || status == PLAYBACK_CUT)
    snprintf(run->message, sizeof run->message, "the recording %s", PlaybackMessage());
  else if (!ended)
    Refuse(run->message, sizeof run->message, "the recording does not contain the end of its first game");
  else
    ok = 1;
  StopPlayback();
  return ok;
}

VerifiedRun VerifyRecording(const char* text, size_t length, uint64_t maxFrames) {
  VerifiedRun run = {};
  if (!PrecheckRecording(text, length, maxFrames, run.message, sizeof run.message)) return run;
  Recording r;
  if (!ParseRecording(text, length, &r, run.message, sizeof run.message)) return run;
  run.seed = r.seed;
  RecordedEvent bad;
  int forbidden = FirstForbidden(r, &bad);
  if (FrameDelayChanged(r))
    Refuse(run.message, sizeof run.message, "the recording sets DrawDelay to another period than 50");
  else
    run.ok = Replay(r, forbidden ? &bad : nullptr, &run);
  ReleaseRecording(&r);
  return run;
}
