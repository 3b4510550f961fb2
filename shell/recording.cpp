// The recorder, with the settings start-up read, and the state of a
// playback that the frame tick reads.
#include "shell/recording.h"

#include <stdio.h>
#include <string.h>

#include "display/setting_text.h"
#include "player/ship.h"
#include "world/object.h"
#include "world/play.h"

// FLUSH_AT lies 4096 bytes below BUFFER_SIZE, so that the buffer is normally emptied at the end of
// a line, before Put has to do it in the middle of one.
enum { CHECK_EVERY = 20, BUFFER_SIZE = 16384, FLUSH_AT = 12288, FLUSH_MS = 1000,
       MAX_HEADER_SETTINGS = 48,
       CHECK_LINE_SIZE = 200 };

// A null sink means that nothing is recorded, and the functions here test it first or leave it to
// Put. The sink is kept as a pointer, so the host's object must last until FinishRecording.
struct Recorder {
  const RecordingSink* sink;
  int failed;
  char buffer[BUFFER_SIZE];
  size_t length;
  uint32_t lastFlush;
  uint64_t ticks;           // frame ticks run so far
  int32_t held[CONTROL_COUNT];
  int heldCount;
  int minimized;
  uint64_t checkedAt;       // the tick of the last check line
  int changedSinceCheck;
  RecordedSetting settings[MAX_HEADER_SETTINGS];  // the start-up's reads, for the header
  int settingCount;
  int headerWritten;
};

static Recorder recorder;

// ---- Writing

static void PushOut() {
  if (!recorder.sink || recorder.length == 0) return;
  // A failed write skips the flush. Clearing the sink turns later writes into no-ops, while failed
  // keeps the outcome for FinishRecording.
  if (!recorder.sink->write(recorder.buffer, recorder.length) || !recorder.sink->flush()) {
    // The file keeps what reached it: a recording cut short there.
    recorder.failed = 1;
    recorder.sink = nullptr;
  }
  recorder.length = 0;
  recorder.lastFlush = MillisecondTicks();
}

// With 16380 bytes held, 10 more would pass 16384, so the buffer goes out first and the new bytes
// start at 0. The sink is tested again because PushOut clears it on failure. A single piece larger
// than the buffer is dropped.
static void Put(const char* text, size_t n) {
  if (!recorder.sink) return;
  if (recorder.length + n > BUFFER_SIZE) PushOut();
  if (!recorder.sink || n > BUFFER_SIZE) return;
  memcpy(recorder.buffer + recorder.length, text, n);
  recorder.length += n;
}

static void PutText(const char* text) { Put(text, strlen(text)); }

static void PutNumber(int64_t value) {
  char digits[24];
  int n = snprintf(digits, sizeof digits, "%lld", (long long)value);
  Put(digits, (size_t)n);
}

// The end of a line: pushed out when the buffer fills or a second has gone.
static void EndLine() {
  Put("\n", 1);
  if (recorder.length >= FLUSH_AT || MillisecondTicks() - recorder.lastFlush >= FLUSH_MS)
    PushOut();
}

// Every line after the header begins with the frame it belongs to: the
// next tick for what comes before a tick.
static void StartEventLine(const char* verb) {
  // After 40 ticks a message is written under frame 41; TicksBeforeEvent turns that back into 40,
  // so playback handles it before the 41st tick.
  PutNumber((int64_t)(recorder.ticks + 1));
  Put(" ", 1);
  PutText(verb);
}

// Clears the settings gathered and the failure flag too, so it must come before the start-up's
// RecordSettingRead calls. Text still in the buffer from an earlier recording is discarded.
void StartRecording(const RecordingSink* sink) {
  memset(&recorder, 0, sizeof recorder);
  recorder.sink = sink;
  recorder.lastFlush = MillisecondTicks();
}

int RecordingActive() { return recorder.sink != nullptr; }

void FlushRecording() { PushOut(); }

// A setting's text with every byte outside 0x21..0x7E and every "%" as %XX.
static void PutEscaped(const char* text) {
  // Read as unsigned, so that bytes above 0x7F give two hex digits. A space becomes %20 and "%"
  // becomes %25, which keeps the text one word for the reader. An empty text leaves the line with
  // just its name, which ParseSetting accepts.
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
    if (*p >= 0x21 && *p <= 0x7e && *p != '%') {
      Put((const char*)p, 1);
    } else {
      char escape[4];
      snprintf(escape, sizeof escape, "%%%02X", *p);
      Put(escape, 3);
    }
  }
}

// Setting headerWritten closes the list of settings and makes a second call do nothing. It must
// run before the first event, as ParseRecording refuses events until it has both seed and high.
void RecordStartUp() {
  if (!recorder.sink || recorder.headerWritten) return;
  recorder.headerWritten = 1;
  PutText("korvanix-recording 1\nseed ");
  PutNumber(randomSeed);
  Put("\n", 1);
  for (int i = 0; i < recorder.settingCount; i++) {
    const RecordedSetting& s = recorder.settings[i];
    PutText("setting ");
    if (s.subkey[0]) {
      PutText(s.subkey);
      Put("\\", 1);
    }
    PutText(s.name);
    Put(" ", 1);
    PutEscaped(s.text);
    Put("\n", 1);
  }
  PutText("high ");
  PutNumber(highScore);
  Put("\n", 1);
  PushOut();  // a program killed at once leaves a recording that can start
}

// Indexed by RecordedKind, so the order must follow that enum.
static const char* const messageVerbs[] = {"hold",    "keydown",   "char",  "syskey", "command",
                                           "open",    "minimized", "timer", "check",  "end"};

void RecordMessage(int kind, uint32_t code) {
  if (!recorder.sink) return;
  StartEventLine(messageVerbs[kind]);
  // The reader takes "open" with no number and refuses the line if one follows.
  if (kind != RECORDED_OPEN) {
    Put(" ", 1);
    PutNumber(code);
  }
  recorder.changedSinceCheck = 1;
  EndLine();
}

// Writes only what changed since the tick before. Recorder and playback both start with no keys
// held and not minimised, so the first difference is enough. When all keys are released, a "hold"
// without numbers says so.
void RecordTickStart(int minimized) {
  if (!recorder.sink) return;
  int32_t held[CONTROL_COUNT];
  int count = HeldControlKeys(held);
  if (count != recorder.heldCount || memcmp(held, recorder.held, sizeof(int32_t) * count) != 0) {
    StartEventLine("hold");
    for (int i = 0; i < count; i++) {
      Put(" ", 1);
      PutNumber(held[i]);
    }
    EndLine();
    memcpy(recorder.held, held, sizeof held);
    recorder.heldCount = count;
  }
  // The reader accepts only 0 or 1 here, so the caller must pass one of those.
  if (minimized != recorder.minimized) {
    recorder.minimized = minimized;
    RecordMessage(RECORDED_MINIMIZED, (uint32_t)minimized);
  }
}

// The check line of the state now, into text (room for CHECK_LINE_SIZE).
static size_t FormatCheck(char* text) {
  // The words and their order are those ParseCheck expects. The frame is ticks itself, not the
  // next one, because the state is the one after that tick.
  int n = snprintf(text, CHECK_LINE_SIZE,
                   "%llu check seed %lld score %lld level %lld ship %lld %lld life %lld free %lld\n",
                   (unsigned long long)recorder.ticks, (long long)randomSeed, (long long)score,
                   (long long)level, (long long)ship->x, (long long)ship->y, (long long)ship->life,
                   (long long)CountRecords(&freeList));
  // A line that did not fit counts as empty, so no half check is written.
  return n > 0 && n < CHECK_LINE_SIZE ? (size_t)n : 0;
}

static void RecordCheck() {
  char line[CHECK_LINE_SIZE];
  Put(line, FormatCheck(line));
  recorder.checkedAt = recorder.ticks;
  recorder.changedSinceCheck = 0;
  PushOut();
}

// The count goes up first, so checks fall after ticks 20, 40 and so on. The flag is set before
// RecordCheck, which clears it again.
void RecordTickEnd() {
  if (!recorder.sink) return;
  recorder.ticks++;
  recorder.changedSinceCheck = 1;
  if (recorder.ticks % CHECK_EVERY == 0) RecordCheck();
}

// Right after the check at tick 20 none is due; a key handled then makes one due, again under
// frame 20. Before the first tick there is none.
static int CheckIsDue() {
  return recorder.ticks > 0 && (recorder.changedSinceCheck || recorder.checkedAt != recorder.ticks);
}

int FinishRecording() {
  if (recorder.sink) {
    if (CheckIsDue()) RecordCheck();
    PutText("end ");
    PutNumber((int64_t)recorder.ticks);
    Put("\n", 1);
    PushOut();
  }
  // With the sink cleared, a second call writes nothing and returns the same result.
  recorder.sink = nullptr;
  return !recorder.failed;
}

// Works in its own buffer and leaves the recorder's state alone, so the check stays due and text
// is untouched when 0 is returned. A length equal to size is refused, as the ending zero needs a
// byte.
size_t FormatRecordingEnd(char* text, size_t size) {
  char lines[CHECK_LINE_SIZE + 32];
  size_t n = CheckIsDue() ? FormatCheck(lines) : 0;
  n += (size_t)snprintf(lines + n, sizeof lines - n, "end %llu\n", (unsigned long long)recorder.ticks);
  if (!recorder.sink || n >= size) return 0;
  memcpy(text, lines, n + 1);
  return n;
}

// ---- The playback's state

static const Recording* playback;
static const int32_t* playbackKeys;
static int playbackKeyCount;
static int playbackMinimized;

// Clears the keys and minimised state, so nothing carries over from one playback to the next; null
// ends playback.
void UsePlaybackRecording(const Recording* recording) {
  playback = recording;
  playbackKeys = nullptr;
  playbackKeyCount = 0;
  playbackMinimized = 0;
}

int PlaybackActive() { return playback != nullptr; }
const Recording* PlayingRecording() { return playback; }
uint32_t PlaybackSeed() { return playback ? playback->seed : 0; }
int32_t PlaybackHighScore() { return playback ? playback->high : 0; }

// Keeps the pointer, not a copy: the array must stay in place while PlaybackControls may read it.
// The player passes its static heldKeys.
void SetPlaybackKeys(const int32_t* keys, int count) {
  playbackKeys = keys;
  playbackKeyCount = count;
}
void SetPlaybackMinimized(int minimized) { playbackMinimized = minimized; }
int PlaybackMinimized() { return playbackMinimized; }
uint32_t PlaybackControls() { return ControlsOfKeys(playbackKeys, playbackKeyCount); }

// Copies the strings, cut to their fields. A setting read twice is listed twice, and
// FindRecordedSetting takes the last. Reads past MAX_HEADER_SETTINGS are left out.
void RecordSettingRead(const char* subkey, const char* name, const char* text) {
  if (!recorder.sink || recorder.headerWritten || recorder.settingCount == MAX_HEADER_SETTINGS)
    return;
  RecordedSetting& s = recorder.settings[recorder.settingCount++];
  snprintf(s.subkey, sizeof s.subkey, "%s", subkey);
  snprintf(s.name, sizeof s.name, "%s", name);
  snprintf(s.text, sizeof s.text, "%s", text);
}
