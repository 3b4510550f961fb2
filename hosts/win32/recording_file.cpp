// The file behind a recording on Windows: the command line's /record and
// /play, the file the recorder writes, and the one a playback reads.
#include "hosts/win32/recording_file.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "hosts/files/input_file.h"
#include "hosts/files/record_file.h"
#include "shell/recording.h"
#include "shell/startup.h"
#include "world/play.h"

// The 200 bytes beyond a full path hold the words around it; snprintf cuts whatever is longer.
enum { PATH_SIZE = MAX_PATH * 2, NOTICE_SIZE = PATH_SIZE + 200 };

static char path[PATH_SIZE];

// The next word of the command line, a quoted one with its blanks.
static const char* NextWord(const char* p, char* word, size_t size) {
  while (*p == ' ' || *p == '\t') p++;
  size_t n = 0;
  int quoted = 0;
  for (; *p && (quoted || (*p != ' ' && *p != '\t')); p++) {
    // A quote only switches quoting and is not copied: "my game.rec" in quotes comes out as my
    // game.rec, one word.
    if (*p == '"') {
      quoted = !quoted;
      continue;
    }
    // A word too long for the buffer is cut to size - 1 characters but still read to its end, so
    // the next call starts at the following word.
    if (n + 1 < size) word[n++] = *p;
  }
  word[n] = 0;
  return p;
}

static void Notice(const char* text) {
  MessageBoxA(nullptr, text, appName, MB_OK | MB_ICONWARNING);
}

// "/seed N" before the rest: the first game starts from seed N.
static const char* ReadSeed(const char* p) {
  char word[PATH_SIZE];
  const char* next = NextWord(p, word, sizeof word);
  if (_stricmp(word, "/seed") != 0) return p;
  next = NextWord(next, word, sizeof word);
  uint32_t seed;
  if (ParseSeed(word, &seed))
    ChooseSeed(seed);
  else
    Notice("/seed needs a number of 0 to 4294967295 after it. The game starts from a seed of its own.");
  return next;
}

int ReadCommandLine(const char* commandLine) {
  char word[PATH_SIZE];
  const char* p = NextWord(ReadSeed(commandLine ? commandLine : ""), word, sizeof word);
  int mode = RUN_PLAIN;
  if (_stricmp(word, "/record") == 0) mode = RUN_RECORD;
  if (_stricmp(word, "/play") == 0) mode = RUN_PLAY;
  if (mode == RUN_PLAIN) return RUN_PLAIN;
  NextWord(p, path, sizeof path);
  if (path[0]) return mode;
  Notice("/record and /play need the name of a recording file after them.");
  return RUN_PLAIN;
}

void BeginRecordingFile() {
  if (StartRecordingFile(path, nullptr)) return;
  char text[NOTICE_SIZE];
  snprintf(text, sizeof text,
           "The recording file %s cannot be written. The game plays without recording.", path);
  Notice(text);
}

// A write that failed cut the recording short there: the player is told
// as the game closes.
int EndRecordingFile() {
  if (CloseRecordingFile()) return 1;
  char text[NOTICE_SIZE];
  snprintf(text, sizeof text,
           "The recording %s could not be written whole: it is cut short where writing failed.",
           path);
  Notice(text);
  return 0;
}

int LoadRecordingFile() {
  static Recording recording;
  static InputText data;  // its events are read from it as it plays
  char text[NOTICE_SIZE];
  FILE* file = fopen(path, "rb");
  int got = file ? ReadInputFile(file, &data) : INPUT_UNREADABLE;
  if (file) fclose(file);
  if (got == INPUT_UNREADABLE) {
    snprintf(text, sizeof text, "The recording %s cannot be read.", path);
    Notice(text);
    return 0;
  }
  char why[200] = "larger than 64 MiB";
  if (got == INPUT_NO_MEMORY) snprintf(why, sizeof why, "too large to be held in memory");
  int ok = got == INPUT_READ &&
           ParseRecording(data.bytes, data.length, &recording, why, sizeof why);
  if (!ok) {
    snprintf(text, sizeof text, "%s is not a recording that can be played: %s.", path, why);
    Notice(text);
    return 0;
  }
  StartPlayback(&recording);
  return 1;
}
