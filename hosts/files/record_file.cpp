// The recording's file: the core's sink written with stdio.
#include "hosts/files/record_file.h"

#include <errno.h>
#include <stdio.h>

#include "shell/recording.h"

// Passes the recorder's bytes to a stdio file through fileSink and remembers the first failure in
// failedOnce, which decides what CloseRecordingFile returns. The path is kept as a pointer, so the
// caller's string must outlive the recording.
static FILE* file;
static const char* filePath;
static int failedOnce;
static void (*tellFailure)(const char*, int);

static int Written(int ok) {
  if (ok || failedOnce) return ok;
  failedOnce = 1;
  if (tellFailure) tellFailure(filePath, errno);
  return 0;
}

static int Write(const char* bytes, size_t length) {
  return Written(fwrite(bytes, 1, length, file) == length);
}
static int Flush() { return Written(fflush(file) == 0); }
static const RecordingSink fileSink = {Write, Flush};

int StartRecordingFile(const char* path, void (*failed)(const char*, int)) {
  file = fopen(path, "wb");
  if (!file) return 0;
  filePath = path;
  failedOnce = 0;
  tellFailure = failed;
  StartRecording(&fileSink);
  return 1;
}

int CloseRecordingFile() {
  if (!file) return 1;
  // Closing writes out what stdio still buffers, so its failure counts as a failed write.
  Written(fclose(file) == 0);
  file = nullptr;
  return !failedOnce;
}
