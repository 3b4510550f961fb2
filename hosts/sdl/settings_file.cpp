// The settings file: its lines kept in memory as read, the values found in
// them, and the atomic save, which clears away what killed saves left.
#include "hosts/sdl/settings_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "display/platform.h"
#include "display/setting_text.h"

// The file always has room for the values the game writes back, all of the
// main section, and for that section's header.
enum { SAVED_LINES = WRITTEN_SETTING_COUNT + 1 };

enum { MAX_LINES = 512, LINE_SIZE = 512, HELD_LINES = MAX_LINES + SAVED_LINES,
       MAX_FILE_BYTES = HELD_LINES * LINE_SIZE };

static char lines[HELD_LINES][LINE_SIZE];
static int lineCount;
static char filePath[PATH_MAX];
static int unreadable;  // the file exists but could not be read whole: never written
static int dirty;
static int warnedSave, warnedFull;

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

// The last line of a section that is not blank (its header, when it has
// nothing else), after which a new value of it goes; -1 when the file has
// none of it.
static int SectionEnd(const char* section) {
  int last = -1;
  char current[64] = "Korvanix";
  for (int i = 0; i < lineCount; i++) {
    char opened[64];
    if (SectionOf(lines[i], opened, sizeof opened)) {
      snprintf(current, sizeof current, "%s", opened);
      if (strcmp(current, section) == 0) last = i;
      continue;
    }
    if (strcmp(current, section) == 0 && lines[i][strspn(lines[i], " \t\r")]) last = i;
  }
  return last;
}

// The lines the values the game writes back would add: one for each value
// missing, and the main section's header when there is no main section.
static int SavedLinesMissing() {
  const char* main = settingsSectionNames[0];
  const char* value;
  int missing = 0;
  for (const char* name : writtenSettings) missing += FindLine(main, name, &value) < 0;
  return missing && SectionEnd(main) < 0 ? missing + 1 : missing;
}

// How a line of the file was read: whole, cut at a zero byte (kept up to
// it), or too long for the store (dropped); or the end of the file.
enum { LINE_WHOLE, LINE_ZERO, LINE_TOO_LONG, FILE_END };

// One line without its line feed into line (room for LINE_SIZE). A line
// break of "\r\n" keeps its "\r": a line the game does not own is written
// back as it was.
static int ReadLine(FILE* f, char* line, size_t* bytesRead) {
  size_t n = 0;
  int c, result = FILE_END;
  while ((c = getc(f)) != EOF) {
    if (++*bytesRead > MAX_FILE_BYTES) return FILE_END;
    if (result == FILE_END) result = LINE_WHOLE;
    if (c == '\n') break;
    if (result != LINE_WHOLE) continue;
    if (c == 0) result = LINE_ZERO;
    else if (n + 1 < LINE_SIZE) line[n++] = (char)c;
    else result = LINE_TOO_LONG;
  }
  line[n] = 0;
  return result;
}

// A line that is blank, a comment, a section or a value.
static int IsSettingsLine(const char* line) {
  const char* p = line + strspn(line, " \t\r");
  return !*p || *p == '#' || *p == ';' || *p == '[' || strchr(p, '=');
}

// Reads the lines of an open file; warns of a file not read whole, which
// is never written.
static void ReadLines(FILE* f) {
  char line[LINE_SIZE];
  int malformed = 0, partly = 0, kind;
  size_t bytesRead = 0;
  while ((kind = ReadLine(f, line, &bytesRead)) != FILE_END) {
    if (kind != LINE_WHOLE) partly = 1;
    if (kind == LINE_TOO_LONG) continue;
    if (lineCount == HELD_LINES) {
      partly = 1;
      break;
    }
    if (!IsSettingsLine(line)) malformed = 1;
    snprintf(lines[lineCount++], LINE_SIZE, "%s", line);
  }
  // A file whole but for the room of the values the game writes back
  // would lose them.
  if (ferror(f) || bytesRead > MAX_FILE_BYTES || lineCount + SavedLinesMissing() > HELD_LINES)
    partly = 1;
  if (partly) {
    unreadable = 1;
    Warn("cannot be read whole; the defaults are used for what is missing and the file is "
         "left as it is");
  } else if (malformed) {
    Warn("has lines that are not settings; they are kept as they are");
  }
}

void LoadSettingsFile(const char* path) {
  lineCount = 0;
  unreadable = 0;
  dirty = 0;
  warnedSave = warnedFull = 0;
  if (strlen(path) >= sizeof filePath) {
    // Never cut: the cut path would name another file.
    filePath[0] = 0;
    unreadable = 1;
    fprintf(stderr, "korvanix: settings file %.60s...: its path is longer than %d bytes; the "
            "settings are neither read nor written\n", path, PATH_MAX - 1);
    return;
  }
  snprintf(filePath, sizeof filePath, "%s", path);
  // Opened without waiting, so that a pipe or a device in its place is
  // found out rather than read.
  int fd = path[0] ? open(path, O_RDONLY | O_NONBLOCK) : -1;
  struct stat info;
  FILE* f = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (!f) {
    int missing = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
    if (fd >= 0) close(fd);
    if (path[0] && !missing) {
      unreadable = 1;
      Warn("cannot be read; the defaults are used and the file is left as it is");
    }
    return;
  }
  ReadLines(f);
  fclose(f);
}

int OpenStoreKey(int key) { return key >= 0 && key < SETTINGS_KEY_COUNT; }

static void Save();

void CloseStoreKey(int) {
  if (dirty) Save();
}

static int HexValue(const char* text, size_t length, uint32_t* number) {
  if (length != 14 || strncmp(text, "dword:", 6) != 0) return 0;
  uint32_t v = 0;
  for (const char* p = text + 6; p < text + length; p++) {
    int d = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'a' && *p <= 'f' ? *p - 'a' + 10
            : *p >= 'A' && *p <= 'F' ? *p - 'A' + 10 : -1;
    if (d < 0) return 0;
    v = v << 4 | (uint32_t)d;
  }
  *number = v;
  return 1;
}

// The stored bytes of a value as the registry keeps them: a text with its
// terminator, a number ("dword:hhhhhhhh") as its four bytes.
int LoadSettingBytes(int key, const char* name, uint8_t* bytes, uint32_t room, uint32_t* length) {
  const char* value = nullptr;
  if (!OpenStoreKey(key) || FindLine(settingsSectionNames[key], name, &value) < 0) return 0;
  size_t n = strlen(value);
  while (n && value[n - 1] == '\r') n--;  // the line break's
  uint32_t number;
  if (HexValue(value, n, &number)) {
    memcpy(bytes, &number, room < 4 ? room : 4);
    *length = 4;
    return 1;
  }
  memcpy(bytes, value, n < room ? n : room);
  if (n < room) bytes[n] = 0;
  *length = (uint32_t)n + 1;
  return 1;
}

static int IsSavedValue(int key, const char* name) {
  if (key != 0) return 0;
  for (const char* saved : writtenSettings)
    if (strcmp(saved, name) == 0) return 1;
  return 0;
}

// Whether adding lines for a value leaves the room of the values the game
// writes back, which a file read whole always has for them.
static int HasRoom(int key, const char* name, int adding) {
  if (IsSavedValue(key, name)) return lineCount + adding <= HELD_LINES;
  return lineCount + adding + SavedLinesMissing() <= HELD_LINES;
}

static void InsertLine(int at, const char* line) {
  memmove(lines[at + 1], lines[at], (size_t)(lineCount - at) * LINE_SIZE);
  snprintf(lines[at], LINE_SIZE, "%s", line);
  lineCount++;
}

// Sets the value's line, or adds it at the end of its section (the section
// made at the end of the file when it has none, the main one at its top).
// A new value the game does not write back gets only the room left besides
// those: when there is none it is not stored, with one warning, and the
// file is saved with everything else.
static void Store(int key, const char* name, const char* value) {
  if (!OpenStoreKey(key)) return;
  const char* section = settingsSectionNames[key];
  const char* old = nullptr;
  int at = FindLine(section, name, &old);
  // A line that ends in "\r\n" keeps it.
  int cr = at >= 0 && lines[at][0] && lines[at][strlen(lines[at]) - 1] == '\r';
  char line[LINE_SIZE];
  snprintf(line, sizeof line, "%s=%s%s", name, value, cr ? "\r" : "");
  if (at >= 0) {
    if (strcmp(lines[at], line) == 0) return;
    snprintf(lines[at], LINE_SIZE, "%s", line);
    dirty = 1;
    return;
  }
  int last = SectionEnd(section);
  if (!HasRoom(key, name, last < 0 ? 2 : 1)) {
    if (!unreadable && !warnedFull) Warn("has no room for more lines; a new value is not stored");
    warnedFull = 1;
    return;
  }
  if (last < 0) {
    char header[LINE_SIZE];
    snprintf(header, sizeof header, "[%s]", section);
    last = key == 0 ? 0 : lineCount;
    InsertLine(last, header);
  }
  InsertLine(last + 1, line);
  dirty = 1;
}

// A text as itself (a line holds no line break: a value with one is cut
// there), a number as "dword:hhhhhhhh".
void StoreSettingBytes(int key, const char* name, const uint8_t* bytes, uint32_t length,
                       int kind) {
  char value[LINE_SIZE];
  if (kind == STORED_NUMBER) {
    uint32_t number = 0;
    memcpy(&number, bytes, length < 4 ? length : 4);
    snprintf(value, sizeof value, "dword:%08x", number);
  } else {
    const char* text = (const char*)bytes;
    snprintf(value, sizeof value, "%.*s", (int)strcspn(text, "\r\n"), text);
  }
  Store(key, name, value);
}

static void MakeFolders(const char* path) {
  char folder[PATH_MAX];
  snprintf(folder, sizeof folder, "%s", path);
  for (char* p = folder + 1; *p; p++) {
    if (*p != '/') continue;
    *p = 0;
    mkdir(folder, 0755);
    *p = '/';
  }
}

// Warns of the first save that fails; the file is left as it was.
static void SaveFailed(const char* why) {
  if (!warnedSave) {
    char what[256];
    snprintf(what, sizeof what, "cannot be written (%s); it is left as it was", why);
    Warn(what);
  }
  warnedSave = 1;
}

// The folder of a path, opened, and the path's last name. A folder that
// may be written but not listed is opened for its names only. -1 when it
// cannot be opened.
static int OpenFolderOf(const char* path, const char** name) {
  char folder[PATH_MAX] = ".";
  const char* slash = strrchr(path, '/');
  if (slash) snprintf(folder, sizeof folder, "%.*s", (int)(slash == path ? 1 : slash - path), path);
  *name = slash ? slash + 1 : path;
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd >= 0 ? fd : open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The process of a temporary file that a save of NAME made
// ("NAME.PID.tmp"), or 0 for any other name.
static pid_t TemporaryOf(const char* entry, const char* name) {
  size_t n = strlen(name);
  if (strncmp(entry, name, n) != 0 || entry[n] != '.') return 0;
  const char* digits = entry + n + 1;
  size_t count = strspn(digits, "0123456789");
  if (count == 0 || count > 9 || digits[0] == '0' || strcmp(digits + count, ".tmp") != 0) return 0;
  return (pid_t)atol(digits);
}

// Removes the temporary files that saves killed midway left beside the
// file: of that name only, regular files only (never a link or a folder),
// and only of processes that no longer exist.
static void RemoveStaleTemporaries(int folder, const char* name) {
  int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!entries) {
    if (listing >= 0) close(listing);
    return;
  }
  while (struct dirent* entry = readdir(entries)) {
    pid_t pid = TemporaryOf(entry->d_name, name);
    struct stat info;
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      unlinkat(folder, entry->d_name, 0);
  }
  closedir(entries);
}

// Writes the lines to "NAME.PID.tmp" in the folder, flushed to the disk,
// with the old file's permissions, and renames it over NAME. 0, with errno
// set and the temporary file removed, when a step fails.
static int WriteAndReplace(int folder, const char* name, const struct stat* old) {
  char temporary[NAME_MAX + 32];
  snprintf(temporary, sizeof temporary, "%s.%ld.tmp", name, (long)getpid());
  int fd = openat(folder, temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && !f) close(fd);
  int ok = f != nullptr;
  if (ok && old) ok = fchmod(fileno(f), old->st_mode & 07777) == 0;
  for (int i = 0; ok && i < lineCount; i++) ok = fprintf(f, "%s\n", lines[i]) >= 0;
  if (f) {
    ok = ok && fflush(f) == 0 && fsync(fileno(f)) == 0;
    ok = fclose(f) == 0 && ok;
  }
  if (ok) ok = renameat(folder, temporary, folder, name) == 0;
  if (!ok) {
    int why = errno;
    if (fd >= 0) unlinkat(folder, temporary, 0);
    errno = why;
  }
  return ok;
}

// A temporary file beside the settings, flushed to the disk, renamed over
// them, and the folder flushed too: a program stopped at any moment leaves
// the old file or the new one. A file that is a link is written where it
// leads; one that may not be written (read-only) is left alone, and a new
// one keeps the old one's permissions.
static void Save() {
  dirty = 0;
  if (unreadable || !filePath[0]) return;
  MakeFolders(filePath);
  char target[PATH_MAX];
  struct stat old;
  int exists = stat(filePath, &old) == 0;
  if (!exists || !realpath(filePath, target)) snprintf(target, sizeof target, "%s", filePath);
  if (exists && !S_ISREG(old.st_mode)) return SaveFailed("it is not a file");
  if (exists && access(target, W_OK) != 0) return SaveFailed(strerror(errno));
  const char* name;
  int folder = OpenFolderOf(target, &name);
  if (folder < 0) return SaveFailed(strerror(errno));
  RemoveStaleTemporaries(folder, name);
  int ok = WriteAndReplace(folder, name, exists ? &old : nullptr), why = errno;
  if (ok) fsync(folder);
  close(folder);
  if (!ok) SaveFailed(strerror(why));
}
