// Any bytes as a recording: read by the recording reader, whose refusal is
// one line naming a line of the text within the room it is given (a small
// room gets the start of the same message), and whose recording, when it
// takes one, holds only what the player can use; a short one (events up to
// MAX_REPLAY_FRAMES) is then replayed as the simulator replays it.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hosts/headless/sim_options.h"
#include "hosts/headless/sim_run.h"
#include "shell/recording.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/game_state.h"

enum { MAX_REPLAY_FRAMES = 3000, ERROR_SIZE = 256 };

// The lines of the text as the reader counts them: one per line feed, and
// a last one without its line feed.
static uint64_t LineCount(const char* text, size_t length) {
  uint64_t lines = 0;
  for (size_t i = 0; i < length; i++) lines += text[i] == '\n';
  return lines + (length > 0 && text[length - 1] != '\n');
}

// "recording line N: why", in one line, N within the text.
static void CheckRefusal(const char* error, size_t size, uint64_t lines) {
  CHECK(memchr(error, 0, size) != nullptr);
  CHECK(!strchr(error, '\n') && !strchr(error, '\r'));
  static const char prefix[] = "recording line ";
  CHECK(strncmp(error, prefix, sizeof prefix - 1) == 0);
  char* end = nullptr;
  unsigned long long line = strtoull(error + sizeof prefix - 1, &end, 10);
  CHECK(end != error + sizeof prefix - 1 && strncmp(end, ": ", 2) == 0 && end[2] != 0);
  CHECK(line <= lines);
}

// What the player relies on: events in the order of their lines and
// ticks, held keys within the table, the end line last, as many events as
// the reader counted, terminated texts.
static void CheckRecording(const Recording& r, uint64_t lines) {
  uint64_t line = 0, ticks = 0, events = 0, lastFrame = 0;
  int ended = 0;
  RecordingCursor cursor = FirstRecordedEvent(&r);
  RecordedEvent e;
  while (NextRecordedEvent(&r, &cursor, &e)) {
    CHECK(!ended);
    CHECK(e.line > line && e.line <= lines);
    line = e.line;
    CHECK(TicksBeforeEvent(e) >= ticks);
    ticks = TicksBeforeEvent(e);
    CHECK(e.count >= 0 && e.count <= RECORDED_KEYS_MAX);
    CHECK(e.kind == RECORDED_HOLD || e.count == 0);
    ended = e.kind == RECORDED_END;
    lastFrame = e.frame;
    events++;
  }
  CHECK(events == r.events && lastFrame == r.lastFrame && ticks == r.ticks);
  CHECK(r.complete == ended);
  CHECK(r.lastLine >= line && r.lastLine <= lines);
  size_t at = 0;
  RecordedSetting s;
  while (NextRecordedSetting(&r, &at, &s)) {
    CHECK(memchr(s.subkey, 0, sizeof s.subkey) && memchr(s.name, 0, sizeof s.name));
    CHECK(memchr(s.text, 0, sizeof s.text) != nullptr);
  }
  CHECK(at == r.settingsSize);
}

static FILE* discard;

static void Replay(const Recording& recording) {
  if (!discard) discard = fopen("/dev/null", "w");
  ResetGameState();
  SimOptions options;
  options.clientWidth = 160;
  options.clientHeight = 120;
  options.every = 50;
  int status = RunReplay(options, recording, discard);
  StopPlayback();
  CHECK(status == 0 || status == 1 || status == 3);
  CHECK(!strchr(PlaybackMessage(), '\n'));
  CHECK(PlaybackTicks() <= MAX_REPLAY_FRAMES);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = (const char*)data;
  const uint64_t lines = LineCount(text, size);
  static Recording recording;
  char error[ERROR_SIZE];
  memset(error, 0x55, sizeof error);
  int ok = ParseRecording(text, size, &recording, error, sizeof error);
  if (!ok) {
    CheckRefusal(error, sizeof error, lines);
    // A room of 1 to 40 bytes, exactly that large, gets the message's start.
    size_t room = 1 + size % 40;
    char* small = (char*)malloc(room);
    Recording again;
    CHECK(!ParseRecording(text, size, &again, small, room));
    ReleaseRecording(&again);
    CHECK(memchr(small, 0, room) && strncmp(small, error, room - 1) == 0);
    free(small);
    return 0;
  }
  CheckRecording(recording, lines);
  if (recording.lastFrame > MAX_REPLAY_FRAMES) return 0;
  Replay(recording);
  return 0;
}
