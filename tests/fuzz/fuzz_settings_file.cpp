// Any bytes as the Linux program's settings file (hosts/sdl/settings_file.cpp,
// built alone: it needs only the C library), with one value written: every
// value the game reads, read as text and as a number; the write, which reads
// back as written; its save into a folder of its own, whose file holds the
// lines of the old one with only the written value's line changed or added
// (and its section's, when the file had none), reads whole again and gives
// the written value; a file that could not be read whole is never written,
// and one read whole always has room for the values the game writes back.
//
// The input: a byte choosing the write (bits 0-1 the section, 3 for none;
// bit 2 a number; bits 3-7 the name), two bytes of the payload's length
// (low byte first), the payload (the text, or the number's four bytes, low
// byte first), and then the file's contents.
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "display/platform.h"
#include "display/setting_text.h"
#include "hosts/sdl/settings_file.h"
#include "tests/fuzz/fuzz_check.h"

// The reader's limits: a line of at most 511 bytes before its line feed, at
// most 512 lines besides those of the values the game writes back (and
// their section's header), for which a file read whole always has room.
static const char* const savedNames[] = {"HiScore", "FieldSize", "Maximized", "WindowX",
                                         "WindowY", "WindowW",   "WindowH",   "LicenseRead"};
enum { LONGEST_LINE = 511, MOST_LINES = 512, SAVED_LINES = 9, MOST_HELD = MOST_LINES + SAVED_LINES };

struct Section {
  const char* subkey;  // as the game opens it
  const char* header;
  std::vector<const char*> names;
};

static const Section sections[] = {
    {"", "[Korvanix]",
     {"HiScore", "FieldSize", "DrawDelay", "Maximized", "WindowX", "WindowY", "WindowW",
      "WindowH", "LicenseRead"}},
    {"Keys", "[Keys]", {"Shield", "Clockwise", "CtrClockwise", "Thrust", "RevThrust", "Fire", "Bomb"}},
    {"Palette", "[Palette]",
     {"Mono", "Black", "DkGrey", "Grey", "White", "DkRed", "Red", "DkGreen", "Green", "DkBlue",
      "Blue", "DkYellow", "Yellow", "DkCyan", "Cyan", "DkMagenta", "Magenta"}},
};

static std::string folder, path;

// A folder of the input's own, on a memory file system where there is one,
// made afresh for each input and removed after it (libFuzzer ends without
// the exit handlers, and other programs may run this fuzzer at once).
static void MakeFolder() {
  const char* base = getenv("TMPDIR");
  if (!base || !base[0]) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/korvanix-fuzz-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  if (!mkdtemp(name.data())) FuzzCheckFailed(strerror(errno), __LINE__);
  folder = name.data();
  path = folder + "/korvanix/settings.ini";
}

static void WriteFile(const std::string& text) {
  mkdir((folder + "/korvanix").c_str(), 0755);
  FILE* f = fopen(path.c_str(), "wb");
  CHECK(f && fwrite(text.data(), 1, text.size(), f) == text.size() && fclose(f) == 0);
}

static int RemoveFolder() {
  remove(path.c_str());
  rmdir((folder + "/korvanix").c_str());
  rmdir(folder.c_str());
  return 0;
}

static std::string ReadFile() {
  std::string text;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) FuzzCheckFailed(strerror(errno), __LINE__);  // the store never removes it
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  fclose(f);
  return text;
}

// The lines as the reader takes them: split at line feeds, carriage returns
// at the end of a line left out.
static std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(at, end - at);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Whether a line is a value of that name ("name = ..." with blanks about).
static bool IsValueOf(const std::string& line, const char* name) {
  size_t p = line.find_first_not_of(" \t");
  size_t n = strlen(name);
  if (p == std::string::npos || line.compare(p, n, name) != 0) return false;
  size_t q = line.find_first_not_of(" \t", p + n);
  return q != std::string::npos && line[q] == '=';
}

// The section a line opens ("[name]" after blanks, up to the first "]").
static bool Opens(const std::string& line, std::string* name) {
  size_t p = line.find_first_not_of(" \t");
  if (p == std::string::npos || line[p] != '[') return false;
  size_t end = line.find(']', p);
  if (end == std::string::npos) return false;
  *name = line.substr(p + 1, end - p - 1);
  return true;
}

// The lines the values the game writes back would add: each one missing
// from the main section, and its header when the file has no main section
// (no header of it and nothing but blank lines before the first section).
static size_t SavedLinesMissing(const std::vector<std::string>& lines) {
  bool found[sizeof savedNames / sizeof *savedNames] = {}, present = false;
  std::string current = "Korvanix", opened;
  for (const std::string& line : lines) {
    if (Opens(line, &opened)) {
      current = opened;
      present = present || current == "Korvanix";
      continue;
    }
    if (current != "Korvanix") continue;
    present = present || line.find_first_not_of(" \t\r") != std::string::npos;
    for (size_t i = 0; i < sizeof savedNames / sizeof *savedNames; i++)
      found[i] = found[i] || IsValueOf(line, savedNames[i]);
  }
  size_t missing = 0;
  for (bool f : found) missing += !f;
  return missing && !present ? missing + 1 : missing;
}

// Whether the reader takes the whole file: no line too long or holding a
// zero byte, and room for the values the game writes back.
static bool ReadsWhole(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    size_t end = nl == std::string::npos ? text.size() : nl;
    if (end - at > LONGEST_LINE || memchr(text.data() + at, 0, end - at)) return false;
    at = end + 1;
  }
  const std::vector<std::string> lines = Lines(text);
  return lines.size() <= MOST_HELD && lines.size() + SavedLinesMissing(lines) <= MOST_HELD;
}

static bool IsSaved(const Section& section, const char* name) {
  for (const char* saved : savedNames)
    if (&section == &sections[0] && strcmp(saved, name) == 0) return true;
  return false;
}

// The new lines are the old ones with the written line put in place of a
// line of that value, or added, alone or after its section's header.
static bool KeepsOtherLines(const std::vector<std::string>& old, const std::vector<std::string>& now,
                            const std::string& written, const Section& section, const char* name) {
  size_t k = 0;
  while (k < old.size() && k < now.size() && old[k] == now[k]) k++;
  auto restEqual = [&](size_t from, size_t skip) {
    for (size_t i = from; i < old.size(); i++)
      if (old[i] != now[i + skip]) return false;
    return true;
  };
  if (now.size() == old.size())
    return k == old.size() || (now[k] == written && IsValueOf(old[k], name) && restEqual(k + 1, 0));
  if (now.size() == old.size() + 1) return now[k] == written && restEqual(k, 1);
  if (now.size() == old.size() + 2)
    return now[k] == section.header && now[k + 1] == written && restEqual(k, 2);
  return false;
}

// The value as the store reads it back: the text as written (up to a line
// break) when it fits the buffer, a number as its four bytes.
static void CheckValue(const Section& section, const char* name, int number, uint32_t value,
                       const std::string& text) {
  SettingsKey* key = OpenSettingsKey(section.subkey);
  char buffer[SETTING_TEXT_SIZE];
  buffer[0] = 0;
  int ok = ReadSettingText(key, name, buffer);
  uint32_t read = 0;
  int readNumber = ReadSettingNumber(key, name, &read);
  if (number) {
    CHECK(readNumber && read == value);
    CHECK(ok && memcmp(buffer, &value, 4) == 0 && memchr(buffer, 0, SETTING_TEXT_SIZE));
  } else if (!(text.size() == 14 && text.compare(0, 6, "dword:") == 0 &&
               text.find_first_not_of("0123456789abcdefABCDEF", 6) == std::string::npos)) {
    // (A text in the form of a number reads as that number: the file keeps
    // no other type.)
    CHECK(ok == (text.size() < SETTING_TEXT_SIZE));
    if (ok) CHECK(text == buffer);
    CHECK(readNumber == (text.size() < 4));
  }
}

// Every value of the game's, in its section, as text and as a number.
static void ReadEverything() {
  for (const Section& s : sections) {
    SettingsKey* key = OpenSettingsKey(s.subkey);
    CHECK(key != nullptr);
    for (const char* name : s.names) {
      char buffer[SETTING_TEXT_SIZE];
      buffer[0] = '0';
      if (ReadSettingText(key, name, buffer)) CHECK(memchr(buffer, 0, sizeof buffer) != nullptr);
      uint32_t number;
      ReadSettingNumber(key, name, &number);
    }
    CloseSettingsKey(key);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFolder();
  int choice = size > 0 ? data[0] : 3;
  size_t payload = size >= 3 ? (size_t)(data[1] | data[2] << 8) : 0;
  size_t at = size >= 3 ? 3 : size;
  if (payload > size - at) payload = size - at;
  std::string written((const char*)data + at, payload);
  const std::string file((const char*)data + at + payload, size - at - payload);

  WriteFile(file);
  LoadSettingsFile(path.c_str());
  ReadEverything();
  if ((choice & 3) == 3) return RemoveFolder();

  const Section& section = sections[choice & 3];
  const char* name = section.names[(size_t)(choice >> 3) % section.names.size()];
  const int number = choice & 4;
  uint32_t value = 0;
  memcpy(&value, written.data(), written.size() < 4 ? written.size() : 4);
  // What a text keeps: up to its terminator, and of that up to a line break.
  written.resize(strlen(written.c_str()));
  written.resize(written.find_first_of("\r\n") == std::string::npos
                     ? written.size() : written.find_first_of("\r\n"));
  SettingsKey* key = OpenSettingsKey(section.subkey);
  if (number)
    WriteSettingNumber(key, name, value);
  else
    WriteSettingText(key, name, written.c_str());
  // The write has room in a file of a few lines fewer than the most, and
  // always for a value the game writes back in a file read whole.
  const std::vector<std::string> old = Lines(file);
  const bool room = old.size() + 2 <= MOST_LINES || (ReadsWhole(file) && IsSaved(section, name));
  if (room) CheckValue(section, name, number, value, written);
  CloseSettingsKey(key);

  const std::string saved = ReadFile();
  if (!ReadsWhole(file)) {
    CHECK(saved == file);  // never written over
    return RemoveFolder();
  }
  char line[16];
  snprintf(line, sizeof line, "dword:%08x", value);
  // The value's line, cut to the longest line the reader takes.
  const std::string valueLine =
      (std::string(name) + "=" + (number ? std::string(line) : written)).substr(0, LONGEST_LINE);
  CHECK(saved == file || (!saved.empty() && saved.back() == '\n'));
  if (saved != file) CHECK(KeepsOtherLines(old, Lines(saved), valueLine, section, name));
  // As the next start reads it: whole, with the value as written.
  CHECK(ReadsWhole(saved));
  LoadSettingsFile(path.c_str());
  if (room) CheckValue(section, name, number, value, written);
  return RemoveFolder();
}
