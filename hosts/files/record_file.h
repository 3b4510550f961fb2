// A game recorded into a file, for the hosts that have files: the file
// opened and the core's recorder started on it, every write checked, and
// the file closed once the core has completed the recording. A write that
// fails cuts the recording short there; the host hears of it once, at
// once, and again when the file closes.
#pragma once

// Opens the file and starts recording into it (before the game starts).
// 0 when it cannot be opened (errno says why): nothing is recorded.
// failed, if given, is called once, at the first write that fails, with
// the file's name and errno.
int StartRecordingFile(const char* path, void (*failed)(const char* path, int error));

// Closes the file, after FinishRecording: 1 when everything was written, 0
// when a write or the close failed (the recording is cut short).
int CloseRecordingFile();
