// The options of the Windows program's command line: /seed N starts the
// first game from seed N, /record FILE records the game being played into
// FILE, /play FILE shows a recording in the window. The core records and plays; this is the file.
#pragma once

// What the command line asks for: nothing (0), a recording, or a playback.
enum { RUN_PLAIN = 0, RUN_RECORD = 1, RUN_PLAY = 2 };

// Reads the command line. A mode without its file is a notice and a plain
// game.
int ReadCommandLine(const char* commandLine);

// Opens the file and starts the core's recorder on it; a file that cannot
// be written is a notice, and the game plays without recording.
void BeginRecordingFile();

// Reads the recording and has the core play it. 0 (after a notice saying
// why) when it cannot be read or is not a well-formed recording.
int LoadRecordingFile();

// Closes the file once the core has completed the recording. 0, after a
// notice, when a write failed and the recording is cut short.
int EndRecordingFile();
