// The file behind a recording on Windows: the command line's /record and
// /play, the file the recorder writes, and the one a playback reads.
#include "hosts/win32/recording_file.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "shell/recording.h"
#include "world/play.h"

// The 200 bytes beyond a full path hold the words around it; snprintf cuts whatever is longer.
enum { PATH_SIZE = MAX_PATH * 2, NOTICE_SIZE = PATH_SIZE + 200 };

// Set by ReadCommandLine, which therefore has to run before BeginRecordingFile or
// LoadRecordingFile.
static char path[PATH_SIZE];
// Null unless a recording file is open.
static FILE* recordFile;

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

int ReadCommandLine(const char* commandLine) {
  char word[PATH_SIZE];
  const char* p = NextWord(commandLine ? commandLine : "", word, sizeof word);
  int mode = RUN_PLAIN;
  // The case of the switch does not matter: /RECORD works too.
  if (_stricmp(word, "/record") == 0) mode = RUN_RECORD;
  if (_stricmp(word, "/play") == 0) mode = RUN_PLAY;
  if (mode == RUN_PLAIN) return RUN_PLAIN;
  NextWord(p, path, sizeof path);
  if (path[0]) return mode;
  Notice("/record and /play need the name of a recording file after them.");
  return RUN_PLAIN;
}

static int WriteFileBytes(const char* bytes, size_t length) {
  return fwrite(bytes, 1, length, recordFile) == length;
}
static int FlushFile() { return fflush(recordFile) == 0; }
static const RecordingSink fileSink = {WriteFileBytes, FlushFile};

void BeginRecordingFile() {
  recordFile = fopen(path, "wb");
  if (recordFile) {
    StartRecording(&fileSink);
    return;
  }
  char text[NOTICE_SIZE];
  snprintf(text, sizeof text,
           "The recording file %s cannot be written. The game plays without recording.", path);
  Notice(text);
}

void EndRecordingFile() {
  // The window's destruction calls this in every run, recorded or not.
  if (!recordFile) return;
  fclose(recordFile);
  recordFile = nullptr;
}

// The whole file, up to the limit of a recording.
static int ReadWhole(FILE* file, std::vector<char>* text) {
  if (fseek(file, 0, SEEK_END) != 0) return 0;
  long size = ftell(file);
  // ftell gives -1 on failure. The size is checked before the buffer grows, so an oversized file
  // costs no memory.
  if (size < 0 || size > RECORDING_LIMIT || fseek(file, 0, SEEK_SET) != 0) return 0;
  text->resize((size_t)size);
  // An empty file counts as read; ParseRecording judges its contents.
  return size == 0 || fread(text->data(), 1, (size_t)size, file) == (size_t)size;
}

int LoadRecordingFile() {
  // Static, so the recording outlives this call: playback goes on from the frame timer's ticks.
  static Recording recording;
  char text[NOTICE_SIZE];
  FILE* file = fopen(path, "rb");
  std::vector<char> data;
  int ok = file && ReadWhole(file, &data);
  if (file) fclose(file);
  if (!ok) {
    snprintf(text, sizeof text, "The recording %s cannot be read.", path);
    Notice(text);
    return 0;
  }
  char why[200];
  ok = ParseRecording(data.data(), data.size(), &recording, why, sizeof why);
  if (!ok) {
    snprintf(text, sizeof text, "%s is not a recording that can be played: %s.", path, why);
    Notice(text);
    return 0;
  }
  StartPlayback(&recording);
  return 1;
}
