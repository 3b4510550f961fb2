// Recordings of the game being played, for every host: the recorder that
// logs what the game read and handled (the seed, the settings, the high
// score, the controls each frame, every message in its order, every banner
// timer, the window's minimised state) with a check of the state every 20
// frames, and the player that runs the same game from a recording and
// compares every check. The text format is the simulator's ("Recordings"
// in the README's table of its lines). A host supplies only the file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "display/platform.h"

// ---- Recording

// Where the recording's text goes: write returns 0 when it failed, flush
// pushes what was written out to the file.
struct RecordingSink {
  int (*write)(const char* bytes, size_t length);
  int (*flush)();
};

// Starts recording into the sink, before InitGame. Nothing is recorded
// without it (a null sink stops recording without a word more).
void StartRecording(const RecordingSink* sink);
int RecordingActive();

// Pushes what is recorded so far out to the file; the host calls it at
// least once a second.
void FlushRecording();

// The last check and the end line, then the last flush; recording stops.
// Returns 0 when any write failed (recording stopped at that point).
int FinishRecording();

// The lines FinishRecording would write now (the last check when one is
// due, and the end line) into text, recording going on: for a host that
// hands out a complete copy of the recording so far. Pushes nothing out;
// the host flushes first. Returns their length, or 0 when not recording or
// size is too small.
size_t FormatRecordingEnd(char* text, size_t size);

// ---- What the game's handlers record (nothing unless recording)

enum RecordedKind {
  RECORDED_HOLD, RECORDED_KEYDOWN, RECORDED_CHAR, RECORDED_SYSKEY, RECORDED_COMMAND,
  RECORDED_OPEN, RECORDED_MINIMIZED, RECORDED_TIMER, RECORDED_CHECK, RECORDED_END
};

// A message whose handling begins now: keydown, char, syskey, command,
// open (code 0) or timer.
void RecordMessage(int kind, uint32_t code);

// The start-up is complete: the header (seed, settings, high score).
void RecordStartUp();

// A frame tick begins with these controls held and this minimised state,
// and ends (the state after it is checked every 20 frames).
void RecordTickStart(int minimized);
void RecordTickEnd();

// A setting as start-up read it, for the header (nothing unless recording,
// and nothing once the header is written).
void RecordSettingRead(const char* subkey, const char* name, const char* text);


// ---- Reading a recording

// A setting as the header gives it.
struct RecordedSetting {
  char subkey[8];  // "", "Keys" or "Palette"
  char name[64];
  char text[SETTING_TEXT_SIZE];
};

enum { RECORDED_KEYS_MAX = 64 };

// One line after the header. A hold's keys are in keys; a check's seven
// values are in check (seed, score, level, ship x, y, life, free).
struct RecordedEvent {
  uint64_t frame;
  uint64_t line;
  int kind;
  uint32_t code;
  int count;
  int32_t keys[RECORDED_KEYS_MAX];
  int64_t check[7];
};

// The ticks that have run before the event's line: a check and the end come
// after their tick, everything else before it.
inline uint64_t TicksBeforeEvent(const RecordedEvent& e) {
  return e.kind == RECORDED_CHECK || e.kind == RECORDED_END ? e.frame : e.frame - 1;
}

// A recording read and checked whole. Its events stay in its text, which
// the caller keeps for as long as the recording plays, and are read again
// a line at a time as the frames need them; its settings are packed apart
// (a recording costs little more than its text).
struct Recording {
  uint32_t seed = 0;
  int32_t high = 0;
  const char* text = nullptr;
  size_t length = 0;
  size_t eventsAt = 0;            // where the first event's line begins
  uint64_t eventsLine = 0;        // the number of the line before it
  uint8_t* settings = nullptr;    // each: subkey index, name length, name, text length, text
  size_t settingsSize = 0;
  uint64_t events = 0;            // the event lines, the end line among them
  uint64_t lastFrame = 0;         // the frame of the last event line (0: none)
  int complete = 0;               // 1 with its end line, 0 when cut short
  uint64_t lastLine = 0;          // the last line replayed (a cut one's last whole line)
  uint64_t ticks = 0;             // the frame ticks its replay runs when every check agrees
};

enum { RECORDING_LIMIT = 64 << 20, RECORDING_LINE_LIMIT = 4096 };

// Reads and checks the whole text of a recording, which must then stay
// where it is while the recording is used. Returns 1 when it is well formed
// (a cut one too); otherwise 0 with a one-line message naming the line in
// error (room for size bytes), or saying that the recording cannot be held
// in memory.
int ParseRecording(const char* text, size_t length, Recording* recording, char* error,
                   size_t size);

// Gives back what ParseRecording took beside the text.
void ReleaseRecording(Recording* recording);

// The events one after another: a cursor from FirstRecordedEvent, then
// NextRecordedEvent until it returns 0 (after the end line, or at the end
// of a cut recording's whole lines).
struct RecordingCursor {
  size_t at;
  uint64_t line;
};
RecordingCursor FirstRecordedEvent(const Recording* recording);
int NextRecordedEvent(const Recording* recording, RecordingCursor* cursor, RecordedEvent* event);

// The header's settings one after another, from *at (0 for the first):
// 0 after the last.
int NextRecordedSetting(const Recording* recording, size_t* at, RecordedSetting* setting);

// The text of the header's last line for the setting, into a buffer of
// SETTING_TEXT_SIZE: 0 when it has none.
int FindRecordedSetting(const Recording* recording, const char* subkey, const char* name,
                        char* text);

// ---- Playing a recording

// From now on the game runs from the recording alone: its settings, seed
// and high score at start-up, its messages, controls and minimised state,
// and no settings written; the host's own keys and commands do nothing, and
// boss mode acts inside the game only. Before InitGame.
void StartPlayback(const Recording* recording);
void StopPlayback();
int PlaybackActive();
uint32_t PlaybackSeed();
int32_t PlaybackHighScore();

enum { PLAYBACK_TICKED, PLAYBACK_ENDED, PLAYBACK_DIFFERS, PLAYBACK_CUT };

// Runs the recording's lines up to the next frame tick and that tick:
// PLAYBACK_TICKED when a tick ran; otherwise the recording is over: it
// ended (every check agreed), a check differed, or it was cut short.
int PlayNextTick(GameWindow* window);

// Ticks played so far, and what ended the playback, in one line.
uint64_t PlaybackTicks();
const char* PlaybackMessage();

// The playback's state, set by the player as the lines run and read by the
// frame tick: the keys held now, and whether the window counts as
// minimised.
void UsePlaybackRecording(const Recording* recording);
const Recording* PlayingRecording();  // the recording that plays, or none
void SetPlaybackKeys(const int32_t* keys, int count);
void SetPlaybackMinimized(int minimized);
int PlaybackMinimized();
uint32_t PlaybackControls();

// A host's playback in its window, at each tick of frame timer 1: the next
// tick with its sounds handed over for the watcher (shell/commands.h
// WatcherHears), and at the end silence and the message in a notice, after
// which the window closes.
void PlayRecordingInWindow(GameWindow* window);

// The window's title while a recording plays.
extern const char playbackTitle[];
