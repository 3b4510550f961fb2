// Parsing of the simulator's options and script, and the quoting of outside
// text in its messages. Strict: every number is plain decimal within its
// range, and anything unexpected is an error.
#include "hosts/headless/sim_options.h"

#include <string.h>

#include "effects/sounds.h"
#include "shell/recording.h"

// ---- Quoting outside text in a message

static void Escape(const char* text, size_t length, std::string* out) {
  static const char hex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < length; i++) {
    // Unsigned, so that a byte above 0x7F shifts to a hex digit's index of 0 to 15 and not to a
    // negative one: 0xE9 becomes \xE9.
    unsigned char c = (unsigned char)text[i];
    if (c == '\\' || c == '\'') {
      *out += '\\';
      *out += (char)c;
    } else if (c < 0x20 || c > 0x7e) {
      *out += "\\x";
      *out += hex[c >> 4];
      *out += hex[c & 15];
    } else {
      *out += (char)c;
    }
  }
}

std::string QuoteText(const char* text, size_t length) {
  std::string quoted = "'";
  // The limit counts bytes before escaping, so 40 unprintable bytes still come out as 160
  // characters.
  Escape(text, length < EXCERPT_BYTES ? length : EXCERPT_BYTES, &quoted);
  if (length > EXCERPT_BYTES) quoted += "...";
  return quoted + "'";
}

std::string QuoteText(const std::string& text) { return QuoteText(text.data(), text.size()); }

std::string QuotePath(const std::string& path, const char* dashMeans) {
  if (path == "-") return dashMeans;
  std::string quoted = "'";
  size_t length = path.size();
  if (length > EXCERPT_BYTES) quoted += "...";
  // Keeps the tail, where the file's own name is: a path of 50 bytes is quoted from byte 10 on,
  // after the dots.
  size_t from = length > EXCERPT_BYTES ? length - EXCERPT_BYTES : 0;
  Escape(path.data() + from, length - from, &quoted);
  return quoted + "'";
}

// ---- Numbers

// A whole decimal number from start to end, at most max.
static int ParseNumber(const char* text, size_t length, uint64_t max, uint64_t* value) {
  // An empty text is no number, which also refuses a missing side in "x480" or a missing frame in
  // ":a.bmp".
  if (length == 0) return 0;
  uint64_t v = 0;
  for (size_t i = 0; i < length; i++) {
    if (text[i] < '0' || text[i] > '9') return 0;
    uint64_t digit = (uint64_t)(text[i] - '0');
    // Tests v * 10 + digit against max without computing it, so nothing can overflow. With max 255
    // and v 25, digit 5 gives 250 / 10 = 25 and passes, while digit 6 gives 249 / 10 = 24 and is
    // refused. It needs max to be at least 9, or max - digit would wrap.
    if (v > (max - digit) / 10) return 0;
    v = v * 10 + digit;
  }
  *value = v;
  return 1;
}

static int ParseWhole(const char* text, uint64_t max, uint64_t* value) {
  return ParseNumber(text, strlen(text), max, value);
}

// ---- The command line

static const uint64_t MAX_FRAMES = 1000000000000ULL;

static int ParseClient(const char* text, SimOptions* options) {
  // Splits at the first x; a second one, as in "640x480x2", falls into the height and fails there
  // as a non-digit.
  const char* x = strchr(text, 'x');
  uint64_t w, h;
  if (!x || !ParseNumber(text, (size_t)(x - text), MAX_CLIENT_SIDE, &w) ||
      !ParseWhole(x + 1, MAX_CLIENT_SIDE, &h))
    return 0;
  // Stored only once both sides have parsed; MAX_CLIENT_SIDE keeps the casts in range.
  options->clientWidth = (int32_t)w;
  options->clientHeight = (int32_t)h;
  return 1;
}

static int ParseSnapshot(const char* text, SimOptions* options) {
  // Only the first colon splits, so the path may hold more: "12:a:b.bmp" is frame 12 and file
  // "a:b.bmp".
  const char* colon = strchr(text, ':');
  uint64_t frame;
  if (!colon || !ParseNumber(text, (size_t)(colon - text), MAX_FRAMES, &frame) || !colon[1])
    return 0;
  // Snapshots add up when the option is repeated, whereas a repeated single-valued option keeps
  // its last value.
  options->snapshots.push_back({frame, colon + 1});
  return 1;
}

// Applies one option with its value; 0 when the value is malformed or out
// of its range.
static int ApplyOption(const std::string& name, const char* value, SimOptions* o) {
  uint64_t n;
  if (name == "--seed") {
    if (!ParseWhole(value, 4294967295ULL, &n)) return 0;
    o->hasSeed = 1;
    o->seed = (uint32_t)n;
  } else if (name == "--frames") {
    if (!ParseWhole(value, MAX_FRAMES, &o->frames)) return 0;
    o->hasFrames = 1;
  } else if (name == "--field-size") {
    // The text is taken unchecked, even when empty; the flag tells an empty setting from one not
    // given, and SimStartUp stores it only when the flag is set.
    o->hasFieldSize = 1;
    o->fieldSize = value;
  } else if (name == "--frame-delay") {
    o->hasFrameDelay = 1;
    o->frameDelay = value;
  } else if (name == "--client") {
    return ParseClient(value, o);
  } else if (name == "--script") {
    if (!value[0]) return 0;
    o->scriptPath = value;
  } else if (name == "--trace") {
    if (!value[0]) return 0;
    o->tracePath = value;
  } else if (name == "--record") {
    if (!value[0]) return 0;
    o->recordPath = value;
  } else if (name == "--replay") {
    if (!value[0]) return 0;
    o->replayPath = value;
  } else if (name == "--max-frames") {
    if (!ParseWhole(value, MAX_FRAMES, &o->maxFrames)) return 0;
    o->hasMaxFrames = 1;
  } else if (name == "--every") {
    // Zero is refused because the run takes the frame number modulo this value.
    if (!ParseWhole(value, MAX_FRAMES, &o->every) || o->every == 0) return 0;
  } else if (name == "--sound") {
    o->hasSound = 1;
    o->sound = value;
  } else if (name == "--sound-log") {
    if (!value[0]) return 0;
    o->soundLogPath = value;
  } else if (name == "--audio") {
    if (!value[0]) return 0;
    o->audioPath = value;
  } else if (name == "--sound-sample") {
    o->soundSample = SoundByName(value);
    return o->soundSample != SOUND_NONE;
  } else {
    // What is left is --snapshot, since ParseSimOptions passes on only names found in optionRules.
    // A name added to that table without a branch here would be parsed as a snapshot.
    return ParseSnapshot(value, o);
  }
  return 1;
}

// Every option and what its value must be, for the message of a bad one.
struct OptionRule {
  const char* name;
  const char* takes;
};
// Decides which names are accepted at all. The ranges are repeated here as words, so a limit
// changed in ApplyOption must be changed here too.
static const OptionRule optionRules[] = {
    {"--seed", "a number of 0 to 4294967295"},
    {"--frames", "a number of 0 to 1000000000000"},
    {"--field-size", "any text"},
    {"--frame-delay", "any text"},
    {"--client", "WxH, each side a number of 0 to 16384"},
    {"--script", "a file name, or - for standard input"},
    {"--trace", "a file name, or - for standard output"},
    {"--every", "a number of 1 to 1000000000000"},
    {"--snapshot", "FRAME:FILE, FRAME a number of 0 to 1000000000000"},
    {"--record", "a file name"},
    {"--replay", "a file name, or - for standard input"},
    {"--max-frames", "a number of 0 to 1000000000000"},
    {"--sound", "any text"},
    {"--sound-log", "a file name"},
    {"--audio", "a file name"},
    {"--sound-sample", "a sound's name, such as shot or banner-level"},
};

int CheckSnapshotFrames(const SimOptions& options, uint64_t frames, const char* whose,
                        std::string* error) {
  for (const SimSnapshot& s : options.snapshots) {
    // The last frame itself is allowed: with 1000 frames, 1000 passes and 1001 is refused.
    if (s.frame <= frames) continue;
    *error = "option --snapshot: frame " + std::to_string(s.frame) + " lies beyond " + whose +
             " " + std::to_string(frames) + " frames";
    return 0;
  }
  return 1;
}

int CheckMaxFrames(const SimOptions& options, const Recording& recording, std::string* error) {
  if (!options.hasMaxFrames || recording.lastFrame <= options.maxFrames) return 1;
  *error = "option --max-frames: the recording runs to frame " +
           std::to_string(recording.lastFrame) + ", beyond " + std::to_string(options.maxFrames);
  return 0;
}

int ParseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
  // Options come in pairs of name and value, so i moves twice a turn.
  for (int i = 1; i < argc; i++) {
    std::string name = argv[i];
    const OptionRule* rule = nullptr;
    for (const OptionRule& r : optionRules)
      if (name == r.name) rule = &r;
    if (!rule) {
      *error = "unknown option " + QuoteText(name);
      return 0;
    }
    if (i + 1 >= argc) {
      *error = "option " + name + " needs a value";
      return 0;
    }
    // The next argument is the value whatever it looks like: "--trace --seed" names a trace file
    // "--seed".
    const char* value = argv[++i];
    if (!ApplyOption(name, value, options)) {
      *error = "option " + name + ": bad value " + QuoteText(value, strlen(value)) + " (" +
               rule->takes + ")";
      return 0;
    }
  }
  // A recording gives the seed, the settings and the input itself.
  const SimOptions& o = *options;
  // The combinations are checked after the whole line is read, so the order of the options does
  // not matter.
  if (!o.replayPath.empty() && (o.hasSeed || o.hasFrames || o.hasFieldSize || o.hasFrameDelay ||
                                !o.scriptPath.empty() || !o.recordPath.empty())) {
    *error = "option --replay: cannot be combined with --seed, --frames, --field-size, "
             "--frame-delay, --script or --record";
    return 0;
  }
  if (o.hasMaxFrames && o.replayPath.empty()) {
    *error = "option --max-frames: only with --replay";
    return 0;
  }
  if (!o.replayPath.empty() && (o.hasSound || o.soundSample)) {
    *error = std::string("option ") + (o.hasSound ? "--sound" : "--sound-sample") +
             ": cannot be combined with --replay (the recording gives the sound)";
    return 0;
  }
  if (o.soundSample && o.audioPath.empty()) {
    *error = "option --sound-sample: only with --audio";
    return 0;
  }
  // A replay's length is not known yet, so its snapshot frames are left for Replay to check
  // against the recording's ticks.
  return !o.replayPath.empty() || CheckSnapshotFrames(o, o.frames, "the run's", error);
}

// ---- The script

// The next space-separated word of a script line.
static int NextWord(const char** cursor, const char** start, size_t* length) {
  const char* p = *cursor;
  while (*p == ' ' || *p == '\t' || *p == '\r') p++;
  // At the end of the line cursor, start and length are left as they were, so a caller must go by
  // the result.
  if (!*p) return 0;
  *start = p;
  while (*p && *p != ' ' && *p != '\t' && *p != '\r') p++;
  *length = (size_t)(p - *start);
  *cursor = p;
  return 1;
}

static int ParseEvent(const char* p, uint64_t previousFrame, SimEvent* event, std::string* why) {
  const char* word = "";
  size_t length = 0;
  uint64_t value;
  NextWord(&p, &word, &length);
  // A line's first word is its frame. Frame 0 is refused because ticks start at 1: SimTick runs
  // the next event only when its frame equals the tick, so such an event would never run and would
  // hold up all those after it.
  if (!ParseNumber(word, length, MAX_FRAMES, &event->frame) || event->frame == 0) {
    *why = "frame must be a whole number of at least 1";
    return 0;
  }
  // Equal frames are fine and run in script order; a smaller one would be passed by and stall the
  // rest.
  if (event->frame < previousFrame) {
    *why = "frames must not decrease";
    return 0;
  }
  if (!NextWord(&p, &word, &length)) {
    *why = "missing event";
    return 0;
  }
  std::string verb(word, length);
  struct Verb {
    const char* name;
    int kind;
    uint64_t max;
  };
  // The limit of 255 for hold and keydown matches the key table's 256 entries and lets hold's
  // numbers fit in a byte.
  static const Verb verbs[] = {{"hold", EVENT_HOLD, 255},
                               {"keydown", EVENT_KEYDOWN, 255},
                               {"char", EVENT_CHAR, 65535},
                               {"command", EVENT_COMMAND, 4294967295ULL}};
  const Verb* found = nullptr;
  for (const Verb& v : verbs)
    if (verb == v.name) found = &v;
  if (!found) {
    *why = "unknown event " + QuoteText(verb);
    return 0;
  }
  event->kind = found->kind;
  event->keys.clear();
  int count = 0;
  // Hold takes any number of keys, and "5 hold" with none releases everything from frame 5 on. "12
  // hold 37 32" gives frame 12 and the keys 37 and 32.
  while (NextWord(&p, &word, &length)) {
    if (!ParseNumber(word, length, found->max, &value)) {
      *why = "bad number " + QuoteText(word, length);
      return 0;
    }
    if (found->kind == EVENT_HOLD)
      event->keys.push_back((uint8_t)value);
    else
      event->code = (uint32_t)value;
    count++;
  }
  // Checked after the loop, so that extra numbers are refused and not silently replaced by the
  // last one.
  if (found->kind != EVENT_HOLD && count != 1) {
    *why = verb + " takes exactly one number";
    return 0;
  }
  return 1;
}

int ParseScriptLine(const char* line, uint64_t lineNumber, uint64_t previousFrame,
                    SimEvent* event, int* isEvent, std::string* error) {
  const char* p = line;
  while (*p == ' ' || *p == '\t' || *p == '\r') p++;
  *isEvent = 0;
  // A blank line or comment succeeds with isEvent 0. A # counts only as the first character after
  // the spaces; after an event's numbers it is a bad number.
  if (!*p || *p == '#') return 1;
  std::string why;
  if (!ParseEvent(p, previousFrame, event, &why)) {
    *error = "script line " + std::to_string(lineNumber) + ": " + why;
    return 0;
  }
  *isEvent = 1;
  return 1;
}

int ParseScript(const std::string& text, std::vector<SimEvent>* events, std::string* error) {
  if (text.size() > RECORDING_LIMIT) {
    *error = "script: larger than 64 MiB";
    return 0;
  }
  // Blank lines and comments count too, so a message gives the line's number in the file. A
  // previous frame of 0 lets the first event start at any frame.
  uint64_t lineNumber = 0, previousFrame = 0;
  size_t start = 0;
  std::string line;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline is still read, and a final newline makes no extra empty line.
    if (end == std::string::npos) end = text.size();
    lineNumber++;
    const char* why = nullptr;
    if (end - start > RECORDING_LINE_LIMIT) why = "longer than 4096 bytes";
    // A line that is too long is not copied, only reported by its number.
    line.assign(text, start, why ? 0 : end - start);
    start = end + 1;
    // The line is parsed as a C string, which would end at a zero byte and silently drop what
    // follows.
    if (line.find('\0') != std::string::npos) why = "contains a zero byte";
    if (why) {
      *error = "script line " + std::to_string(lineNumber) + ": " + why;
      return 0;
    }
    SimEvent event;
    int isEvent;
    if (!ParseScriptLine(line.c_str(), lineNumber, previousFrame, &event, &isEvent, error))
      return 0;
    if (!isEvent) continue;
    // Moves on only at events, so comments and blank lines between them leave the order check
    // alone.
    previousFrame = event.frame;
    events->push_back(event);
  }
  return 1;
}
