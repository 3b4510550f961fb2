// korvanix-sim: the game without a window, driven by a script on a virtual
// clock, printing the state of every object as text.
#include <stdio.h>

#include <string>

#include "hosts/headless/sim_options.h"
#include "hosts/headless/sim_run.h"

static int Fail(const std::string& message) {
  fprintf(stderr, "korvanix-sim: %s\n", message.c_str());
  return 2;
}

static int ReadAll(FILE* file, std::string* text) {
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) text->append(chunk, n);
  return !ferror(file);
}

int main(int argc, char** argv) {
  SimOptions options;
  std::string error;
  if (!ParseSimOptions(argc, argv, &options, &error)) return Fail(error);

  std::vector<SimEvent> events;
  if (!options.scriptPath.empty()) {
    int useStdin = options.scriptPath == "-";
    FILE* file = useStdin ? stdin : fopen(options.scriptPath.c_str(), "rb");
    if (!file) return Fail("option --script: cannot open " + options.scriptPath);
    std::string text;
    int ok = ReadAll(file, &text);
    if (!useStdin) fclose(file);
    if (!ok) return Fail("option --script: cannot read " + options.scriptPath);
    if (!ParseScript(text, &events, &error)) return Fail(error);
  }

  FILE* trace = stdout;
  if (options.tracePath != "-") {
    trace = fopen(options.tracePath.c_str(), "wb");
    if (!trace) return Fail("option --trace: cannot open " + options.tracePath);
  }
  static char traceBuffer[1 << 16];
  setvbuf(trace, traceBuffer, _IOFBF, sizeof traceBuffer);
  int status = RunSimulation(options, events, trace);
  if (trace != stdout && fclose(trace) != 0) status = 1;
  return status;
}
