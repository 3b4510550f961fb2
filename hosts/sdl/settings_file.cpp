// The settings file: its lines kept in memory as read, the values found in
// them, and the atomic save.
#include "hosts/sdl/settings_file.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "display/platform.h"
#include "display/setting_text.h"

enum { MAX_LINES = 512, LINE_SIZE = 512, PATH_SIZE = 1024, VALUE_BYTES = 256 };
// The longest line read or written, without its line feed.
enum { LONGEST_LINE = LINE_SIZE - 2 };

struct SettingsKey {
  const char* section;  // "Korvanix", "Keys" or "Palette"
};

static SettingsKey keys[] = {{"Korvanix"}, {"Keys"}, {"Palette"}};
static char lines[MAX_LINES][LINE_SIZE];
static int lineCount;
static char filePath[PATH_SIZE];
static int unreadable;  // the file exists but could not be read: never written
static int dirty;
static int warnedSave;

void SettingsFilePath(char* path, unsigned size) {
  const char* config = getenv("XDG_CONFIG_HOME");
  const char* home = getenv("HOME");
  if (config && config[0])
    snprintf(path, size, "%s/korvanix/settings.ini", config);
  else if (home && home[0])
    snprintf(path, size, "%s/.config/korvanix/settings.ini", home);
  else
    path[0] = 0;
}

static void Warn(const char* what) {
  fprintf(stderr, "korvanix: settings file %s: %s\n", filePath, what);
}

// The next line into line, without its line feed; 0 at the end of the
// file. whole is 0 for a line longer than LONGEST_LINE or holding a zero
// byte: the rest of it is passed over, to its line feed.
static int ReadLine(FILE* f, char* line, int* whole) {
  size_t n = 0;
  int c, any = 0;
  *whole = 1;
  while ((c = getc(f)) != EOF) {
    any = 1;
    if (c == '\n') break;
    if (c == 0 || n == LONGEST_LINE)
      *whole = 0;
    else
      line[n++] = (char)c;
  }
  line[n] = 0;
  return any;
}

void LoadSettingsFile(const char* path) {
  snprintf(filePath, sizeof filePath, "%s", path);
  lineCount = 0;
  unreadable = 0;
  dirty = 0;
  FILE* f = path[0] ? fopen(path, "rb") : nullptr;
  if (!f) {
    if (path[0] && errno != ENOENT && errno != ENOTDIR) {
      unreadable = 1;
      Warn("cannot be read; the defaults are used and the file is left as it is");
    }
    return;
  }
  char line[LINE_SIZE];
  int malformed = 0, partial = 0, whole;
  while (ReadLine(f, line, &whole)) {
    if (!whole) {
      partial = 1;  // the line is dropped
      continue;
    }
    size_t n = strlen(line);
    while (n && line[n - 1] == '\r') line[--n] = 0;
    if (lineCount == MAX_LINES) {
      partial = 1;
      break;
    }
    const char* p = line + strspn(line, " \t");
    if (*p && *p != '#' && *p != ';' && *p != '[' && !strchr(p, '=')) malformed = 1;
    snprintf(lines[lineCount++], LINE_SIZE, "%s", line);
  }
  if (ferror(f)) unreadable = 1;
  fclose(f);
  if (unreadable || partial) {
    unreadable = 1;
    Warn("cannot be read whole; the defaults are used for what is missing and the file is "
         "left as it is");
  } else if (malformed) {
    Warn("has lines that are not settings; they are kept as they are");
  }
}

// The section a line opens, or none.
static int SectionOf(const char* line, char* name, size_t size) {
  const char* p = line + strspn(line, " \t");
  if (*p != '[') return 0;
  const char* end = strchr(p, ']');
  if (!end) return 0;
  snprintf(name, size, "%.*s", (int)(end - p - 1), p + 1);
  return 1;
}

// The line of a value of a section, or -1. Lines before any section are
// the main section's.
static int FindLine(const char* section, const char* name, const char** value) {
  char current[64] = "Korvanix";
  for (int i = 0; i < lineCount; i++) {
    char opened[64];
    if (SectionOf(lines[i], opened, sizeof opened)) {
      snprintf(current, sizeof current, "%s", opened);
      continue;
    }
    if (strcmp(current, section) != 0) continue;
    const char* p = lines[i] + strspn(lines[i], " \t");
    if (*p == '#' || *p == ';') continue;
    const char* equals = strchr(p, '=');
    if (!equals) continue;
    size_t n = (size_t)(equals - p);
    while (n && (p[n - 1] == ' ' || p[n - 1] == '\t')) n--;
    if (n == strlen(name) && strncmp(p, name, n) == 0) {
      *value = equals + 1;
      return i;
    }
  }
  return -1;
}

SettingsKey* OpenSettingsKey(const char* subkey) {
  if (!subkey[0]) return &keys[0];
  for (SettingsKey& key : keys)
    if (strcmp(key.section, subkey) == 0) return &key;
  return nullptr;
}

static void Save();

void CloseSettingsKey(SettingsKey*) {
  if (dirty) Save();
}

static int HexValue(const char* text, uint32_t* number) {
  if (strncmp(text, "dword:", 6) != 0 || strlen(text) != 14) return 0;
  uint32_t v = 0;
  for (const char* p = text + 6; *p; p++) {
    int d = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'a' && *p <= 'f' ? *p - 'a' + 10
            : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10 : -1;
    if (d < 0) return 0;
    v = v << 4 | (uint32_t)d;
  }
  *number = v;
  return 1;
}

// The stored bytes of a value as the registry keeps them: a text with its
// terminator, a number as its four bytes.
static int StoredBytes(SettingsKey* key, const char* name, uint8_t* bytes, uint32_t* length) {
  const char* value = nullptr;
  if (!key || FindLine(key->section, name, &value) < 0) return 0;
  uint32_t number;
  if (HexValue(value, &number)) {
    memcpy(bytes, &number, 4);
    *length = 4;
    return 1;
  }
  size_t n = strlen(value) + 1;
  if (n > VALUE_BYTES) n = VALUE_BYTES;  // far too long for any read all the same
  memcpy(bytes, value, n);
  *length = (uint32_t)strlen(value) + 1;
  return 1;
}

int ReadSettingText(SettingsKey* key, const char* name, char* buffer) {
  uint8_t bytes[VALUE_BYTES];
  uint32_t length;
  return StoredBytes(key, name, bytes, &length) && ReadStoredText(bytes, length, buffer);
}

int ReadSettingNumber(SettingsKey* key, const char* name, uint32_t* value) {
  uint8_t bytes[VALUE_BYTES];
  uint32_t length;
  return StoredBytes(key, name, bytes, &length) && ReadStoredNumber(bytes, length, value);
}

// Sets the value's line, or adds it at the end of its section (the section
// made at the end of the file when it has none).
static void Store(SettingsKey* key, const char* name, const char* value) {
  if (!key) return;
  const char* old = nullptr;
  int at = FindLine(key->section, name, &old);
  char line[LONGEST_LINE + 1];  // a longer one is cut, so that the file reads back whole
  snprintf(line, sizeof line, "%s=%s", name, value);
  if (at >= 0) {
    if (strcmp(lines[at], line) == 0) return;
    snprintf(lines[at], LINE_SIZE, "%s", line);
    dirty = 1;
    return;
  }
  // After the last line of its section that is not blank; a section not
  // in the file yet goes at its end (the main one at its top).
  int header = -1, last = -1;
  char current[64] = "Korvanix";
  for (int i = 0; i < lineCount; i++) {
    char opened[64];
    if (SectionOf(lines[i], opened, sizeof opened)) {
      snprintf(current, sizeof current, "%s", opened);
      if (strcmp(current, key->section) == 0) header = last = i;
      continue;
    }
    if (strcmp(current, key->section) == 0 && lines[i][strspn(lines[i], " \t")]) last = i;
  }
  if (last < 0) {
    if (lineCount + 2 > MAX_LINES) return;
    int top = strcmp(key->section, "Korvanix") == 0;
    header = top ? 0 : lineCount;
    memmove(lines[header + 1], lines[header], (size_t)(lineCount - header) * LINE_SIZE);
    snprintf(lines[header], LINE_SIZE, "[%s]", key->section);
    lineCount++;
    last = header;
  }
  if (lineCount == MAX_LINES) return;
  int insert = last + 1;
  memmove(lines[insert + 1], lines[insert], (size_t)(lineCount - insert) * LINE_SIZE);
  snprintf(lines[insert], LINE_SIZE, "%s", line);
  lineCount++;
  dirty = 1;
}

void WriteSettingText(SettingsKey* key, const char* name, const char* text) {
  // A line holds no line break; a value with one is cut there.
  char value[LINE_SIZE];
  snprintf(value, sizeof value, "%.*s", (int)strcspn(text, "\r\n"), text);
  Store(key, name, value);
}

void WriteSettingNumber(SettingsKey* key, const char* name, uint32_t number) {
  char value[16];
  snprintf(value, sizeof value, "dword:%08x", number);
  Store(key, name, value);
}

static void MakeFolders(const char* path) {
  char folder[PATH_SIZE];
  snprintf(folder, sizeof folder, "%s", path);
  for (char* p = folder + 1; *p; p++) {
    if (*p != '/') continue;
    *p = 0;
    mkdir(folder, 0755);
    *p = '/';
  }
}

// A temporary file beside the settings, flushed to the disk, renamed over
// them: a program stopped at any moment leaves the old file or the new one.
static void Save() {
  dirty = 0;
  if (unreadable || !filePath[0]) return;
  MakeFolders(filePath);
  char temporary[PATH_SIZE + 32];
  snprintf(temporary, sizeof temporary, "%s.%ld.tmp", filePath, (long)getpid());
  FILE* f = fopen(temporary, "wb");
  int ok = f != nullptr;
  for (int i = 0; ok && i < lineCount; i++) ok = fprintf(f, "%s\n", lines[i]) >= 0;
  if (f) {
    ok = ok && fflush(f) == 0 && fsync(fileno(f)) == 0;
    ok = fclose(f) == 0 && ok;
  }
  if (ok) ok = rename(temporary, filePath) == 0;
  if (!ok) {
    remove(temporary);
    if (!warnedSave) Warn(strerror(errno));
    warnedSave = 1;
  }
}
