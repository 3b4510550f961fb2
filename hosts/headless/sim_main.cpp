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

#include "hosts/files/input_file.h"
#include "hosts/files/record_file.h"
#include "hosts/headless/sim_options.h"
#include "hosts/headless/sim_run.h"
#include "hosts/headless/sim_sound.h"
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

// Reads a whole script or recording (hosts/files: no more than an input may
// hold, stopping at a line too long for the parser to refuse it by number).
static int ReadInput(const std::string& option, const std::string& path, InputText* text,
                     std::string* error) {
  int useStdin = path == "-";
  std::string name = QuotePath(path, "standard input");
  FILE* file = useStdin ? stdin : fopen(path.c_str(), "rb");
  if (!file) {
    *error = "option " + option + ": cannot open " + name + Reason(errno);
    return 0;
  }
  errno = 0;
  int ok = ReadInputFile(file, text), why = errno;
  if (!useStdin) fclose(file);
  if (ok == INPUT_READ) return 1;
  if (ok == INPUT_TOO_LARGE)
    *error = "option " + option + ": " + name + " is larger than 64 MiB";
  else if (ok == INPUT_NO_MEMORY)
    *error = "option " + option + ": " + name + " is too large to be held in memory";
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
  std::string error;
  static InputText text;  // the recording's events are read from it as it plays
  if (!ReadInput("--replay", options.replayPath, &text, &error)) return Fail(error);
  static Recording recording;
  char why[200];
  if (!ParseRecording(text.bytes, text.length, &recording, why, sizeof why)) return Fail(why);
  if (!CheckMaxFrames(options, recording, &error)) return Fail(error);
  if (!CheckSnapshotFrames(options, recording.ticks, "the recording's", &error) ||
      !MakeSnapshotFiles(options, &error))
    return RemoveUnwrittenSnapshots(Fail(error));
  FILE* trace = OpenTrace(options, &error);
  if (!trace) return RemoveUnwrittenSnapshots(Fail(error));
  if (!OpenSimSound(options, &error)) return CloseTrace(options, trace, Fail(error));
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
    InputText input;
    if (!ReadInput("--script", options.scriptPath, &input, &error)) return Fail(error);
    std::string text(input.bytes ? input.bytes : "", input.length);
    FreeInputText(&input);
    if (!ParseScript(text, &events, &error)) return Fail(error);
  }
  if (!MakeSnapshotFiles(options, &error)) return RemoveUnwrittenSnapshots(Fail(error));

  FILE* trace = OpenTrace(options, &error);
  if (!trace) return RemoveUnwrittenSnapshots(Fail(error));
  if (!OpenSimSound(options, &error)) return CloseTrace(options, trace, Fail(error));
  if (!options.recordPath.empty()) {
    if (!StartRecordingFile(options.recordPath.c_str(), nullptr)) {
      Fail("option --record: cannot open " + QuotePath(options.recordPath, "'-'") + Reason(errno));
      return CloseTrace(options, trace, FinishSimSound(options, 0, 2));
    }
  }
  int status = RunSimulation(options, events, trace);
  if (!options.recordPath.empty()) {
    int recorded = FinishRecording();
    if ((!CloseRecordingFile() || !recorded) && status == 0)
      status = SimCannotWrite("the recording", QuotePath(options.recordPath, "'-'"));
  }
  return CloseTrace(options, trace, status);
}
