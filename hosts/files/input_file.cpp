// Reading a script or a recording whole, within the limits of a recording.
#include "hosts/files/input_file.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "shell/recording.h"

enum { CHUNK = 4096, PIPE_START = 65536 };

void FreeInputText(InputText* text) {
  free(text->bytes);
  text->bytes = nullptr;
  text->length = 0;
}

// Room for at least need bytes: a regular file's own size at once, then
// (a pipe, or a file that grew) twice as much each time.
static int MakeRoom(InputText* text, size_t* room, size_t need, size_t fileSize) {
  if (need <= *room) return 1;
  size_t next = *room ? *room * 2 : (fileSize ? fileSize : (size_t)PIPE_START);
  if (next < need) next = need;
  if (next > (size_t)RECORDING_LIMIT + 1) next = (size_t)RECORDING_LIMIT + 1;
  char* bytes = (char*)realloc(text->bytes, next);
  if (!bytes) return 0;
  text->bytes = bytes;
  *room = next;
  return 1;
}

// The size of a regular file, within the limit; 0 for anything else.
static size_t RegularSize(FILE* file) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return 0;
  return st.st_size > RECORDING_LIMIT ? (size_t)RECORDING_LIMIT + 1 : (size_t)st.st_size;
}

static int Give(InputText* text, int status) {
  if (status != INPUT_READ) FreeInputText(text);
  return status;
}

int ReadInputFile(FILE* file, InputText* text) {
  text->bytes = nullptr;
  text->length = 0;
  size_t room = 0, fileSize = RegularSize(file), line = 0, n;  // line: the last line's bytes
  char chunk[CHUNK];
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (text->length + n > RECORDING_LIMIT) return Give(text, INPUT_TOO_LARGE);
    size_t take = n;
    for (size_t i = 0; i < n; i++) {
      line = chunk[i] == '\n' ? 0 : line + 1;
      if (line > RECORDING_LINE_LIMIT) {
        take = i + 1;
        break;
      }
    }
    if (!MakeRoom(text, &room, text->length + take, fileSize)) return Give(text, INPUT_NO_MEMORY);
    memcpy(text->bytes + text->length, chunk, take);
    text->length += take;
    if (take < n) return INPUT_READ;
  }
  return Give(text, ferror(file) ? INPUT_UNREADABLE : INPUT_READ);
}
