// korvanix-sim: the game without a window, driven by a script on a virtual
// clock, printing the state of every object as text. Everything it is given
// is checked before anything is simulated (exit status 2, one line on
// standard error); an output that fails later ends it with status 1.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hosts/headless/sim_options.h"
#include "hosts/headless/sim_run.h"
#include "shell/recording.h"

static int Fail(const std::string& message) {
  fprintf(stderr, "korvanix-sim: %s\n", message.c_str());
  return 2;
}

static std::string Reason(int error) { return error ? std::string(": ") + strerror(error) : ""; }

// A standard stream that is closed is opened on /dev/null the wrong way
// round: no file the program opens takes its number, and using it fails as
// using the closed stream would (a trace to a closed standard output is a
// trace that cannot be written).
static void HoldClosedStreams() {
  for (int fd = 0; fd <= 2; fd++)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
}

// Reads a whole script or recording, but no more than an input may hold:
// -1 once it is larger than RECORDING_LIMIT; 1 at the end, or as soon as a
// line is longer than RECORDING_LINE_LIMIT (the text then ends one byte
// past the limit, for the parser to refuse that line by its number); 0 when
// it cannot be read.
static int ReadAll(FILE* file, std::string* text) {
  char chunk[4096];
  size_t n, line = 0;  // the bytes of the last line so far
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
    if (text->size() + n > RECORDING_LIMIT) return -1;
    for (size_t i = 0; i < n; i++) {
      line = chunk[i] == '\n' ? 0 : line + 1;
      if (line > RECORDING_LINE_LIMIT) {
        text->append(chunk, i + 1);
        return 1;
      }
    }
    text->append(chunk, n);
  }
  return !ferror(file);
}

static int ReadInput(const std::string& option, const std::string& path, std::string* text,
                     std::string* error) {
  int useStdin = path == "-";
  std::string name = QuotePath(path, "standard input");
  FILE* file = useStdin ? stdin : fopen(path.c_str(), "rb");
  if (!file) {
    *error = "option " + option + ": cannot open " + name + Reason(errno);
    return 0;
  }
  errno = 0;
  int ok = ReadAll(file, text), why = errno;
  if (!useStdin) fclose(file);
  if (ok == 1) return 1;
  if (ok < 0)
    *error = "option " + option + ": " + name + " is larger than 64 MiB";
  else
    *error = "option " + option + ": cannot read " + name + Reason(why);
  return 0;
}

// Each snapshot's file is made before the run, so that one that cannot be
// made is refused before anything is simulated; its picture is written
// after its frame. A run that fails removes the files it made and never
// wrote.
static std::vector<std::string> madeSnapshots;

static int MakeSnapshotFiles(const SimOptions& options, std::string* error) {
  for (const SimSnapshot& s : options.snapshots) {
    int fd = open(s.path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0)
      madeSnapshots.push_back(s.path);
    else if (errno == EEXIST)
      fd = open(s.path.c_str(), O_WRONLY);
    if (fd < 0) {
      *error = "option --snapshot: cannot create " + QuotePath(s.path, "'-'") + Reason(errno);
      return 0;
    }
    close(fd);
  }
  return 1;
}

static int RemoveUnwrittenSnapshots(int status) {
  if (status == 0) return 0;
  for (const std::string& path : madeSnapshots) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
      remove(path.c_str());
  }
  return status;
}

// The recording of a scripted run goes to a file.
static FILE* recordFile;
static int WriteRecord(const char* bytes, size_t length) {
  return fwrite(bytes, 1, length, recordFile) == length;
}
static int FlushRecord() { return fflush(recordFile) == 0; }
static const RecordingSink recordSink = {WriteRecord, FlushRecord};

static FILE* OpenTrace(const SimOptions& options, std::string* error) {
  FILE* trace = stdout;
  if (options.tracePath != "-") trace = fopen(options.tracePath.c_str(), "wb");
  if (!trace) {
    *error = "option --trace: cannot open " + QuotePath(options.tracePath, "-") + Reason(errno);
    return nullptr;
  }
  static char traceBuffer[1 << 16];
  setvbuf(trace, traceBuffer, _IOFBF, sizeof traceBuffer);
  return trace;
}

static int CloseTrace(const SimOptions& options, FILE* trace, int status) {
  if (trace != stdout && fclose(trace) != 0 && status == 0)
    status = SimCannotWrite("the trace", QuotePath(options.tracePath, "to standard output"));
  return RemoveUnwrittenSnapshots(status);
}

static int Replay(const SimOptions& options) {
  std::string text, error;
  if (!ReadInput("--replay", options.replayPath, &text, &error)) return Fail(error);
  static Recording recording;
  char why[200];
  if (!ParseRecording(text.data(), text.size(), &recording, why, sizeof why)) return Fail(why);
  text = std::string();
  if (!CheckSnapshotFrames(options, recording.ticks, "the recording's", &error) ||
      !MakeSnapshotFiles(options, &error))
    return RemoveUnwrittenSnapshots(Fail(error));
  FILE* trace = OpenTrace(options, &error);
  if (!trace) return RemoveUnwrittenSnapshots(Fail(error));
  return CloseTrace(options, trace, RunReplay(options, recording, trace));
}

int main(int argc, char** argv) {
  HoldClosedStreams();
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
  if (!MakeSnapshotFiles(options, &error)) return RemoveUnwrittenSnapshots(Fail(error));

  FILE* trace = OpenTrace(options, &error);
  if (!trace) return RemoveUnwrittenSnapshots(Fail(error));
  if (!options.recordPath.empty()) {
    recordFile = fopen(options.recordPath.c_str(), "wb");
    if (!recordFile) {
      Fail("option --record: cannot open " + QuotePath(options.recordPath, "'-'") + Reason(errno));
      return CloseTrace(options, trace, 2);
    }
    StartRecording(&recordSink);
  }
  int status = RunSimulation(options, events, trace);
  if (recordFile) {
    int recorded = FinishRecording();
    if ((fclose(recordFile) != 0 || !recorded) && status == 0)
      status = SimCannotWrite("the recording", QuotePath(options.recordPath, "'-'"));
  }
  return CloseTrace(options, trace, status);
}
