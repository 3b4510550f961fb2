// The page's entry: the functions page.js calls, which hand the page's
// keys, characters, commands and clock to the game's own handlers, keep
// the recording of the game being played, and start a recording's
// playback. Each ends by showing what the game drew.
#include <emscripten.h>
#include <stdio.h>

#include "hosts/timers/timers.h"
#include "hosts/web/web.h"
#include "shell/host_kit.h"

// The recording goes to the page a piece at a time, at most once a second
// or every 20 frames, and stops short of the limit a replay takes.
EM_JS(int, JsRecord, (const char* bytes, size_t length), {
  return Korvanix.record(HEAPU8, bytes, length);
});

static size_t recordedBytes;

static int WriteRecord(const char* bytes, size_t length) {
  if (recordedBytes + length > RECORDING_LIMIT - RECORDING_LINE_LIMIT) return 0;
  recordedBytes += length;
  return JsRecord(bytes, length);
}
static int FlushNothing() { return 1; }
static const RecordingSink pageSink = {WriteRecord, FlushNothing};

static Recording playback;
static char playbackError[200];

extern "C" {

// Before start-up: the game is recorded from its first line.
EMSCRIPTEN_KEEPALIVE void korvanix_record() { StartRecording(&pageSink); }

// Before start-up: the recording's text (length bytes at text, which stay
// there while it plays) is to be played. 0 when it cannot be, with the
// reason in korvanix_error().
EMSCRIPTEN_KEEPALIVE int korvanix_play(const char* text, size_t length) {
  if (!ParseRecording(text, length, &playback, playbackError, sizeof playbackError)) return 0;
  StartPlayback(&playback);
  return 1;
}
EMSCRIPTEN_KEEPALIVE const char* korvanix_error() { return playbackError; }
EMSCRIPTEN_KEEPALIVE size_t korvanix_recording_limit() { return RECORDING_LIMIT; }

// The second help text names the page's store: local storage, the key
// page.js keeps the settings under, and its objects.
static const SettingsStoreWords localStorageWords = {
    "The settings of Korvanix are kept in this browser's local storage for the page's \r\n"
    "address, under the key korvanix-settings, as one JSON object; \r\n"
    "the basic values are in its object Korvanix. \r\n",
    "In its object Palette", "In its object Keys",
    "IMPORTANT: All values should be stored as strings."};

// Start-up with the canvas's size: 1 when the game runs.
EMSCRIPTEN_KEEPALIVE int korvanix_start(int width, int height, double now) {
  DescribeSettingsStore(&localStorageWords);
  AlignHelpColumns();  // the page shows the help in a fixed-width font
  SetTimerClock(now);
  StartWebSound();
  ResizeWeb(width, height);
  int started = StartUpInWindow(WebWindow());
  PresentWeb();
  return started;
}

// The strip holds lineCells cells a line (the page's width): the lines it
// needs for the row shown.
EMSCRIPTEN_KEEPALIVE int korvanix_strip(int lineCells) { return LayOutWebStrip(lineCells); }

EMSCRIPTEN_KEEPALIVE void korvanix_resize(int width, int height) {
  ResizeWeb(width, height);
  PresentWeb();
}

// The timers due at now; returns the milliseconds to the next one.
EMSCRIPTEN_KEEPALIVE double korvanix_run(double now) {
  SetTimerClock(now);
  for (int id = TakeDueTimer(); id; id = TakeDueTimer()) {
    BeforeWebTimer(id);
    OnTimer(mainWindow, (uint32_t)id);
  }
  PresentWeb();
  return TimeToNextTimer();
}

EMSCRIPTEN_KEEPALIVE void korvanix_key(int virtualKey, int down, double now) {
  SetTimerClock(now);  // timers a key starts count from now
  SetWebKey(virtualKey, down);
  if (down) OnKeyDown(mainWindow, (uint32_t)WebMessageKey(virtualKey));
  PresentWeb();
}

// The page is hidden or closed, or the sound switched: the settings the Windows program writes at
// its end, the placement left as stored (a page has none).
EMSCRIPTEN_KEEPALIVE void korvanix_save() {
  const ClosingWindow closing = {WINDOW_MINIMIZED, 0, 0, 0, 0};
  SaveSettings(&closing);
}

// Whether the game's sound is on for whoever plays or watches: the page
// makes and runs its audio context only then.
EMSCRIPTEN_KEEPALIVE int korvanix_sound_on() { return PlaybackActive() ? watcherSoundOn : soundOn; }

// "m" switches the sound: the page keeps the setting as soon as it changes.
EMSCRIPTEN_KEEPALIVE void korvanix_char(int code, double now) {
  SetTimerClock(now);
  int32_t sound = soundOn;
  OnChar(mainWindow, (uint32_t)code);
  if (soundOn != sound) korvanix_save();
  PresentWeb();
}

EMSCRIPTEN_KEEPALIVE void korvanix_command(int id, double now) {
  SetTimerClock(now);
  OnSystemCommand(mainWindow, (uint32_t)id);
  PresentWeb();
}

// Before start-up: the first game starts from this seed (the board's daily
// game).
EMSCRIPTEN_KEEPALIVE void korvanix_choose_seed(uint32_t seed) { ChooseSeed(seed); }

// The level played now: 0 once a game is over, while what is left of it is
// played out.
EMSCRIPTEN_KEEPALIVE int korvanix_level() { return (int)level; }

// The system menu's commands by their ids, for the page's keys and menu.
EMSCRIPTEN_KEEPALIVE int korvanix_new_game_id() { return CMD_NEW_GAME; }
EMSCRIPTEN_KEEPALIVE int korvanix_about_id() { return CMD_ABOUT; }

EMSCRIPTEN_KEEPALIVE void korvanix_open(double now) {
  SetTimerClock(now);
  OnOpenRequest();
  PresentWeb();
}

EMSCRIPTEN_KEEPALIVE void korvanix_focus(int hasFocus) { SetWebFocus(hasFocus); }
EMSCRIPTEN_KEEPALIVE void korvanix_tab_hidden(int hidden) { SetWebTabHidden(hidden); }
EMSCRIPTEN_KEEPALIVE int korvanix_frame_delay() { return (int)frameDelay; }
EMSCRIPTEN_KEEPALIVE const char* korvanix_playback_title() { return playbackTitle; }

// The help texts behind the About box's Help button, in their order.
EMSCRIPTEN_KEEPALIVE int korvanix_help_count() { return HELP_TEXT_COUNT; }
EMSCRIPTEN_KEEPALIVE const char* korvanix_help_title(int i) { return helpTexts[i].title; }
EMSCRIPTEN_KEEPALIVE const char* korvanix_help_text(int i) { return helpTexts[i].text; }

// The cost of showing the frames from now on (tools/measure-web.js):
// what of it korvanix_presents_counted gives is 0 for the frames, 1 the
// milliseconds, 2 the rectangles, 3 their pixels.
EMSCRIPTEN_KEEPALIVE void korvanix_count_presents(int on) { CountPresents(on); }
EMSCRIPTEN_KEEPALIVE double korvanix_presents_counted(int what) {
  const PresentCount* c = PresentsCounted();
  return what == 0 ? c->frames : what == 1 ? c->milliseconds : what == 2 ? c->rects : c->pixels;
}


// The end of the game: the timers stop, the recording is completed, the
// settings are written.
EMSCRIPTEN_KEEPALIVE void korvanix_stop() {
  const ClosingWindow closing = {WINDOW_MINIMIZED, 0, 0, 0, 0};
  ShutDown(mainWindow, &closing);
}

// What completes a copy of the recording so far (its last check and end
// line), the recording going on; none when nothing is recorded.
EMSCRIPTEN_KEEPALIVE const char* korvanix_recording_end() {
  static char lines[300];
  FlushRecording();
  return FormatRecordingEnd(lines, sizeof lines) ? lines : nullptr;
}
}
