// korvanix-sim: the game without a window, driven by a script on a virtual
// clock, printing the state of every object as text.
#include <stdio.h>

#include <string>

#include "hosts/headless/sim_options.h"
#include "hosts/headless/sim_run.h"
#include "shell/recording.h"

static int Fail(const std::string& message) {
  fprintf(stderr, "korvanix-sim: %s\n", message.c_str());
  return 2;
}

// Reads a whole input file; 0 when it cannot be read, -1 when it is larger
// than an input may be (it is not read further).
static int ReadAll(FILE* file, std::string* text) {
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (text->size() + n > RECORDING_LIMIT) return -1;
    text->append(chunk, n);
  }
  return !ferror(file);
}

static int ReadInput(const std::string& option, const std::string& path, std::string* text,
                     std::string* error) {
  int useStdin = path == "-";
  FILE* file = useStdin ? stdin : fopen(path.c_str(), "rb");
  if (!file) {
    *error = "option " + option + ": cannot open " + path;
    return 0;
  }
  int ok = ReadAll(file, text);
  if (!useStdin) fclose(file);
  if (ok == 1) return 1;
  *error = "option " + option + (ok < 0 ? ": larger than 64 MiB: " : ": cannot read ") + path;
  return 0;
}

// The recording of a scripted run goes to a file.
static FILE* recordFile;
static int WriteRecord(const char* bytes, size_t length) {
  return fwrite(bytes, 1, length, recordFile) == length;
}
static int FlushRecord() { return fflush(recordFile) == 0; }
static const RecordingSink recordSink = {WriteRecord, FlushRecord};

static FILE* OpenTrace(const SimOptions& options) {
  FILE* trace = stdout;
  if (options.tracePath != "-") trace = fopen(options.tracePath.c_str(), "wb");
  static char traceBuffer[1 << 16];
  if (trace) setvbuf(trace, traceBuffer, _IOFBF, sizeof traceBuffer);
  return trace;
}

static int CloseTrace(FILE* trace, int status) {
  if (trace != stdout && fclose(trace) != 0) return 1;
  return status;
}

static int Replay(const SimOptions& options) {
  std::string text, error;
  if (!ReadInput("--replay", options.replayPath, &text, &error)) return Fail(error);
  static Recording recording;
  char why[200];
  if (!ParseRecording(text.data(), text.size(), &recording, why, sizeof why)) return Fail(why);
  FILE* trace = OpenTrace(options);
  if (!trace) return Fail("option --trace: cannot open " + options.tracePath);
  return CloseTrace(trace, RunReplay(options, recording, trace));
}

int main(int argc, char** argv) {
  SimOptions options;
  std::string error;
  if (!ParseSimOptions(argc, argv, &options, &error)) return Fail(error);

  if (!options.replayPath.empty()) return Replay(options);

  std::vector<SimEvent> events;
  if (!options.scriptPath.empty()) {
    std::string text;
    if (!ReadInput("--script", options.scriptPath, &text, &error)) return Fail(error);
    if (!ParseScript(text, &events, &error)) return Fail(error);
  }

  FILE* trace = OpenTrace(options);
  if (!trace) return Fail("option --trace: cannot open " + options.tracePath);
  if (!options.recordPath.empty()) {
    recordFile = fopen(options.recordPath.c_str(), "wb");
    if (!recordFile) return Fail("option --record: cannot open " + options.recordPath);
    StartRecording(&recordSink);
  }
  int status = RunSimulation(options, events, trace);
  if (recordFile) {
    int recorded = FinishRecording();
    if (fclose(recordFile) != 0 || !recorded) {
      fprintf(stderr, "korvanix-sim: cannot write the recording %s\n", options.recordPath.c_str());
      status = 1;
    }
  }
  return CloseTrace(trace, status);
}
