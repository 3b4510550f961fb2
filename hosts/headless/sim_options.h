// The simulator's command line and input script, parsed into plain records
// before anything is simulated.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct SimSnapshot {
  uint64_t frame;
  std::string path;
};

struct SimOptions {
  int hasSeed = 0;
  uint32_t seed = 0;
  int hasFrames = 0;
  uint64_t frames = 1000;
  int hasFieldSize = 0;
  std::string fieldSize;
  int hasFrameDelay = 0;
  std::string frameDelay;
  int32_t clientWidth = 640, clientHeight = 480;
  std::string scriptPath;  // empty: no script
  std::string tracePath = "-";
  uint64_t every = 1;
  std::vector<SimSnapshot> snapshots;
  std::string recordPath;  // --record: the run is recorded there
  std::string replayPath;  // --replay: the run is that recording's
  int hasMaxFrames = 0;    // --max-frames: a replay refuses a longer recording
  uint64_t maxFrames = 0;
  int hasSound = 0;        // --sound: the text of the "Sound" setting
  std::string sound;
  std::string soundLogPath;  // --sound-log: the hand-overs, a line a tick
  std::string audioPath;     // --audio: the mixer's output as a WAV file
  int soundSample = 0;       // --sound-sample: only this event is mixed, at tick 1
};

enum SimEventKind { EVENT_HOLD, EVENT_KEYDOWN, EVENT_CHAR, EVENT_COMMAND };

struct SimEvent {
  uint64_t frame;
  int kind;
  uint32_t code;               // keydown, char and command
  std::vector<uint8_t> keys;   // hold: the keys held from this frame on
};

// The largest side of --client: a framebuffer is at most 16384 x 16384 bytes.
enum { MAX_CLIENT_SIDE = 16384 };

// Each returns 1 on success; on failure error holds a one-line message that
// names the option or the script line. For a run of a script the snapshots'
// frames are checked against --frames here; a replay checks them with
// CheckSnapshotFrames once its recording is read.
int ParseSimOptions(int argc, const char* const* argv, SimOptions* options, std::string* error);
int CheckSnapshotFrames(const SimOptions& options, uint64_t frames, const char* whose,
                        std::string* error);
// --max-frames against the recording's last frame (its end line's, or its
// last event's), once it is read.
struct Recording;
int CheckMaxFrames(const SimOptions& options, const Recording& recording, std::string* error);
int ParseScriptLine(const char* line, uint64_t lineNumber, uint64_t previousFrame,
                    SimEvent* event, int* isEvent, std::string* error);
int ParseScript(const std::string& text, std::vector<SimEvent>* events, std::string* error);

// Outside text as a message quotes it: in single quotes, at most
// EXCERPT_BYTES of its bytes (then "..."), with a backslash, a quote and
// every byte outside 0x20-0x7E escaped (\\, \', \xHH), so a message is one
// short line whatever it quotes. A file's name keeps its last bytes
// instead (then "..." before them), and "-" is standard input or output.
static const size_t EXCERPT_BYTES = 40;
std::string QuoteText(const char* text, size_t length);
std::string QuoteText(const std::string& text);
std::string QuotePath(const std::string& path, const char* dashMeans);
