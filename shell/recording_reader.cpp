// Reading a recording: the header, then one event a line, each checked
// before anything is played, in the script's line rules (blanks at either
// end, empty lines and lines whose first other character is "#" ignored).
// The events are read from the text again as they play, by the same rules.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "display/setting_text.h"
#include "shell/recording.h"

enum { MAX_WORDS = 80, MAX_HELD = RECORDED_KEYS_MAX };
static const uint64_t MAX_FRAME = 1000000000000ULL;

// The words point into the caller's text and have no terminating zero, so each is usable only with
// its length and while that text lives.
struct Words {
  const char* start[MAX_WORDS];
  size_t length[MAX_WORDS];
  int count;
};

// Splits a line (without its line feed) into words; 0 when it has too many.
static int Split(const char* line, size_t length, Words* words) {
  words->count = 0;
  size_t i = 0;
  while (i < length) {
    while (i < length && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
    if (i == length) break;
    // Tested only once another word is found, so 80 words followed by blanks still pass. The
    // longest valid line, a hold with 64 keys, has 66.
    if (words->count == MAX_WORDS) return 0;
    size_t start = i;
    while (i < length && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') i++;
    words->start[words->count] = line + start;
    words->length[words->count++] = i - start;
  }
  return 1;
}

// An index past the last word gives 0, so callers may ask for a word without checking the count
// first.
static int Is(const Words& w, int i, const char* text) {
  return i < w.count && w.length[i] == strlen(text) && memcmp(w.start[i], text, w.length[i]) == 0;
}

// A whole decimal number, optionally signed, within [min, max].
static int Number(const Words& w, int i, int64_t min, int64_t max, int64_t* value) {
  if (i >= w.count) return 0;
  const char* p = w.start[i];
  size_t n = w.length[i], k = 0;
  int negative = 0;
  // The sign is taken only where negatives are allowed. Elsewhere, and for a lone "-", the digit
  // loop meets the "-" and refuses it.
  if (n > 1 && p[0] == '-' && min < 0) negative = 1, k = 1;
  if (k == n) return 0;
  uint64_t v = 0;
  for (; k < n; k++) {
    if (p[k] < '0' || p[k] > '9') return 0;
    v = v * 10 + (uint64_t)(p[k] - '0');
    if (v > (uint64_t)1 << 62) return 0;
  }
  int64_t signedValue = negative ? -(int64_t)v : (int64_t)v;
  if (signedValue < min || signedValue > max) return 0;
  *value = signedValue;
  return 1;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "setting NAME TEXT": NAME with its subkey prefix, TEXT unescaped.
static const char* ParseSetting(const Words& w, RecordedSetting* s) {
  // Two words are enough because PutEscaped writes nothing for an empty text, which leaves only
  // the name on the line.
  if (w.count < 2 || w.count > 3) return "a setting is NAME and TEXT";
  const char* name = w.start[1];
  size_t n = w.length[1];
  s->subkey[0] = 0;
  static const char* const prefixes[] = {"Keys\\", "Palette\\"};
  for (const char* prefix : prefixes) {
    size_t p = strlen(prefix);
    // The name must go on after the prefix. "Keys\" alone keeps its backslash and is refused
    // below, as is an unknown prefix.
    if (n > p && memcmp(name, prefix, p) == 0) {
      // Copies the prefix without its backslash. "Palette" with its zero fills the 8 bytes of
      // subkey exactly, so a longer prefix needs a larger field.
      memcpy(s->subkey, prefix, p - 1);
      s->subkey[p - 1] = 0;
      name += p, n -= p;
      break;
    }
  }
  if (n == 0 || n >= sizeof s->name || memchr(name, '\\', n)) return "bad setting name";
  memcpy(s->name, name, n);
  s->name[n] = 0;
  size_t out = 0;
  const char* t = w.count == 3 ? w.start[2] : "";
  size_t tn = w.count == 3 ? w.length[2] : 0;
  for (size_t i = 0; i < tn; i++) {
    int c = (unsigned char)t[i];
    if (c == '%') {
      // Both digits must lie inside the word: "%41" has length 3 and passes at i = 0, "%4" does
      // not.
      if (i + 2 >= tn) return "bad escape in setting text";
      int hi = HexDigit(t[i + 1]), lo = HexDigit(t[i + 2]);
      if (hi < 0 || lo < 0) return "bad escape in setting text";
      c = hi * 16 + lo;
      // The text is zero-terminated, so an escaped zero would cut it short.
      if (c == 0) return "bad escape in setting text";
      i += 2;
    } else if (c < 0x21 || c > 0x7e) {
      return "bad byte in setting text";
    }
    if (out + 1 >= SETTING_TEXT_SIZE) return "setting text too long";
    s->text[out++] = (char)c;
  }
  // Ends the text and clears the rest, since ReadGameSetting copies all SETTING_TEXT_SIZE bytes.
  memset(s->text + out, 0, SETTING_TEXT_SIZE - out);
  return nullptr;
}

struct Verb {
  const char* name;
  int kind;
  int args;        // numbers after the verb (-1: any number, for hold)
  int64_t min, max;
};

// check and end are absent because ParseEvent handles them before it searches this table.
static const Verb verbs[] = {
    {"hold", RECORDED_HOLD, -1, INT32_MIN, INT32_MAX},
    {"keydown", RECORDED_KEYDOWN, 1, 0, UINT32_MAX},
    {"char", RECORDED_CHAR, 1, 0, UINT32_MAX},
    {"syskey", RECORDED_SYSKEY, 1, 0, UINT32_MAX},
    {"command", RECORDED_COMMAND, 1, 0, UINT32_MAX},
    {"open", RECORDED_OPEN, 0, 0, 0},
    {"minimized", RECORDED_MINIMIZED, 1, 0, 1},
    {"timer", RECORDED_TIMER, 1, 2, 3},
};

// The check's fields by name, in their order, with their ranges; "ship"
// takes two numbers.
static const char* ParseCheck(const Words& w, RecordedEvent* e) {
  struct Field {
    const char* name;
    int64_t min, max;
  };
  // Six names give seven values, ship filling check[3] and check[4]. Agrees compares by index, so
  // its list must keep this order.
  static const Field fields[] = {{"seed", 0, UINT32_MAX},      {"score", INT32_MIN, INT32_MAX},
                                 {"level", INT32_MIN, INT32_MAX}, {"ship", INT32_MIN, INT32_MAX},
                                 {"life", INT32_MIN, INT32_MAX}, {"free", 0, 150}};
  int i = 2, value = 0;
  for (const Field& f : fields) {
    if (!Is(w, i++, f.name)) return "a check is seed S score S level L ship X Y life L free N";
    int numbers = strcmp(f.name, "ship") == 0 ? 2 : 1;
    for (int k = 0; k < numbers; k++)
      if (!Number(w, i++, f.min, f.max, &e->check[value++])) return "bad number in check";
  }
  if (i != w.count) return "a check is seed S score S level L ship X Y life L free N";
  return nullptr;
}

// An event line: "F verb ..." or "end F".
static const char* ParseEvent(const Words& w, RecordedEvent* e) {
  int64_t n;
  e->count = 0;
  e->code = 0;
  if (Is(w, 0, "end")) {
    if (w.count != 2 || !Number(w, 1, 0, (int64_t)MAX_FRAME, &n)) return "end takes one frame";
    e->kind = RECORDED_END;
    e->frame = (uint64_t)n;
    return nullptr;
  }
  if (!Number(w, 0, 0, (int64_t)MAX_FRAME, &n)) return "a line begins with its frame";
  e->frame = (uint64_t)n;
  if (w.count < 2) return "missing event";
  if (Is(w, 1, "check")) {
    e->kind = RECORDED_CHECK;
    return ParseCheck(w, e);
  }
  if (e->frame == 0) return "frame must be at least 1";
  const Verb* verb = nullptr;
  for (const Verb& v : verbs)
    if (Is(w, 1, v.name)) verb = &v;
  if (!verb) return "unknown event";
  e->kind = verb->kind;
  int count = w.count - 2;
  if (verb->args >= 0 && count != verb->args) return "wrong number of values";
  if (count > MAX_HELD) return "too many keys";
  e->count = verb->kind == RECORDED_HOLD ? count : 0;
  for (int i = 0; i < count; i++) {
    if (!Number(w, 2 + i, verb->min, verb->max, &n)) return "bad number";
    if (verb->kind == RECORDED_HOLD)
      e->keys[i] = (int32_t)n;
    else
      e->code = (uint32_t)n;
  }
  return nullptr;
}

// ---- Lines

// The next line with words in it from *at, split, its number in *line and
// where it begins in *start: 1; 0 at the end of the text, where a last line
// without its line feed is a cut line, whatever it holds, unless that line
// comes after the end line (takeCut), where it is read as any other; -1
// with the reason when the line cannot be read.
static int NextLine(const char* text, size_t length, size_t* at, uint64_t* line, size_t* start,
                    int takeCut, Words* w, const char** why) {
  while (*at < length) {
    const char* p = text + *at;
    const char* nl = (const char*)memchr(p, '\n', length - *at);
    size_t n = nl ? (size_t)(nl - p) : length - *at;
    ++*line;
    *start = *at;
    *at += n + (nl != nullptr);
    if (n > RECORDING_LINE_LIMIT) return *why = "longer than 4096 bytes", -1;
    if (!nl && !takeCut) return 0;
    if (memchr(p, 0, n)) return *why = "contains a zero byte", -1;
    if (!Split(p, n, w)) return *why = "too many words", -1;
    if (w->count > 0 && w->start[0][0] != '#') return 1;
  }
  return 0;
}

// ---- The settings, packed

static size_t PackedSize(const RecordedSetting& s) {
  return 3 + strlen(s.name) + strlen(s.text);
}

static void Pack(const RecordedSetting& s, uint8_t* out) {
  size_t name = strlen(s.name), text = strlen(s.text);
  out[0] = (uint8_t)SettingsKeyIndex(s.subkey);
  out[1] = (uint8_t)name;
  memcpy(out + 2, s.name, name);
  out[2 + name] = (uint8_t)text;
  memcpy(out + 3 + name, s.text, text);
}

int NextRecordedSetting(const Recording* r, size_t* at, RecordedSetting* s) {
  if (*at >= r->settingsSize) return 0;
  const uint8_t* p = r->settings + *at;
  size_t name = p[1], text = p[2 + name];
  snprintf(s->subkey, sizeof s->subkey, "%s", settingsSubkeys[p[0]]);
  memcpy(s->name, p + 2, name);
  s->name[name] = 0;
  memset(s->text, 0, sizeof s->text);
  memcpy(s->text, p + 3 + name, text);
  *at += 3 + name + text;
  return 1;
}

int FindRecordedSetting(const Recording* r, const char* subkey, const char* name, char* text) {
  int key = SettingsKeyIndex(subkey);
  size_t nameLength = strlen(name);
  const uint8_t* found = nullptr;
  for (const uint8_t *p = r->settings, *end = p + r->settingsSize; p < end;
       p += 3 + p[1] + p[2 + p[1]]) {
    if (p[0] == key && p[1] == nameLength && memcmp(p + 2, name, nameLength) == 0) found = p;
  }
  if (!found) return 0;
  size_t length = found[2 + nameLength];
  memset(text, 0, SETTING_TEXT_SIZE);
  memcpy(text, found + 3 + nameLength, length);
  return 1;
}

// The header's settings into the room made for them, once every line is
// known to be good.
static void PackSettings(Recording* r) {
  size_t at = 0, start = 0, out = 0;
  uint64_t line = 0;
  Words w;
  const char* why = nullptr;
  while (at < r->eventsAt && NextLine(r->text, r->length, &at, &line, &start, 0, &w, &why) > 0) {
    if (!Is(w, 0, "setting")) continue;
    RecordedSetting s;
    ParseSetting(w, &s);
    Pack(s, r->settings + out);
    out += PackedSize(s);
  }
}

// ---- The whole recording

static const char notRecording[] = "not a recording: the first line is korvanix-recording 1";

static int Fail(char* error, size_t size, uint64_t line, const char* why) {
  snprintf(error, size, "recording line %llu: %s", (unsigned long long)line, why);
  return 0;
}

void ReleaseRecording(Recording* r) {
  free(r->settings);
  *r = Recording();
}

// A header line: the seed, the high score or a setting (counted in
// *settingBytes); the reason when it is not one that may stand here.
static const char* ParseHeader(const Words& w, Recording* r, int* have, size_t* settingBytes) {
  int64_t v;
  if (r->events) return "header line after the events";
  if (Is(w, 0, "setting")) {
    RecordedSetting s;
    const char* why = ParseSetting(w, &s);
    if (!why) *settingBytes += PackedSize(s);
    return why;
  }
  if (Is(w, 0, "seed")) {
    if ((*have & 1) || w.count != 2 || !Number(w, 1, 0, UINT32_MAX, &v))
      return "one seed, a number of 0 to 4294967295";
    r->seed = (uint32_t)v;
    *have |= 1;
    return nullptr;
  }
  if ((*have & 2) || w.count != 2 || !Number(w, 1, 0, INT32_MAX, &v))
    return "one high score, a number of 0 to 2147483647";
  r->high = (int32_t)v;
  *have |= 2;
  return nullptr;
}

int ParseRecording(const char* text, size_t length, Recording* r, char* error, size_t size) {
  ReleaseRecording(r);
  r->text = text;
  r->length = length;
  if (length > RECORDING_LIMIT) return Fail(error, size, 0, "larger than 64 MiB");
  int version = 0, have = 0, ended = 0, got;
  uint64_t line = 0, ticks = 0;
  size_t at = 0, start = 0, settingBytes = 0;
  Words w;
  const char* why = nullptr;
  while ((got = NextLine(text, length, &at, &line, &start, ended, &w, &why)) != 0) {
    if (got < 0) return Fail(error, size, line, why);
    if (ended) return Fail(error, size, line, "nothing may follow the end line");
    if (!version) {
      if (w.count != 2 || !Is(w, 0, "korvanix-recording") || !Is(w, 1, "1"))
        return Fail(error, size, line, notRecording);
      version = 1;
    } else if (Is(w, 0, "seed") || Is(w, 0, "high") || Is(w, 0, "setting")) {
      if ((why = ParseHeader(w, r, &have, &settingBytes))) return Fail(error, size, line, why);
    } else {
      if (have != 3) return Fail(error, size, line, "the header needs seed and high");
      RecordedEvent e = {};
      if ((why = ParseEvent(w, &e))) return Fail(error, size, line, why);
      if (TicksBeforeEvent(e) < ticks) return Fail(error, size, line, "frames must not go back");
      ticks = TicksBeforeEvent(e);
      if (!r->events) r->eventsAt = start, r->eventsLine = line - 1;
      r->events++;
      r->lastFrame = e.frame;
      ended = e.kind == RECORDED_END;
    }
    r->lastLine = line;
  }
  if (!version) return Fail(error, size, line, notRecording);
  if (have != 3) return Fail(error, size, line, "the header needs seed and high");
  if (!r->events) r->eventsAt = length, r->eventsLine = line;
  if (settingBytes) {
    r->settings = (uint8_t*)malloc(settingBytes);
    if (!r->settings) {
      snprintf(error, size, "the recording is too large to be held in memory");
      return 0;
    }
    r->settingsSize = settingBytes;
    PackSettings(r);
  }
  r->complete = ended;
  r->ticks = ticks;
  return 1;
}

RecordingCursor FirstRecordedEvent(const Recording* r) { return {r->eventsAt, r->eventsLine}; }

int NextRecordedEvent(const Recording* r, RecordingCursor* c, RecordedEvent* e) {
  size_t start;
  Words w;
  const char* why;
  if (c->at >= r->length) return 0;
  if (NextLine(r->text, r->length, &c->at, &c->line, &start, 0, &w, &why) <= 0) {
    c->at = r->length;
    return 0;
  }
  ParseEvent(w, e);
  e->line = c->line;
  if (e->kind == RECORDED_END) c->at = r->length;  // nothing after the end is played
  return 1;
}
