// A script or a recording read whole from its file, for the hosts that have
// files: never more than a recording may hold, and in one block of memory
// of the file's own size (a pipe's grows as it is read), so that holding
// it costs what the file does.
#pragma once

#include <stddef.h>
#include <stdio.h>

struct InputText {
  char* bytes;  // malloc'd; null when empty
  size_t length;
};

enum { INPUT_READ = 1, INPUT_UNREADABLE = 0, INPUT_TOO_LARGE = -1, INPUT_NO_MEMORY = -2 };

// Reads the file to its end: INPUT_READ, also as soon as a line is longer
// than RECORDING_LINE_LIMIT (the text then ends one byte past the limit,
// for the parser to refuse that line by its number); INPUT_TOO_LARGE once
// it is larger than RECORDING_LIMIT; INPUT_UNREADABLE when reading fails
// (errno tells why); INPUT_NO_MEMORY when it cannot be held. On anything
// but INPUT_READ the text is empty.
int ReadInputFile(FILE* file, InputText* text);

void FreeInputText(InputText* text);
