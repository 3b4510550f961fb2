// Any bytes as the simulator's input: as a script, and split at zero bytes
// into a command line.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "hosts/headless/sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text((const char*)data, size);
  std::vector<SimEvent> events;
  std::string error;
  if (!ParseScript(text, &events, &error) && (error.empty() || error.find('\n') != std::string::npos))
    __builtin_trap();  // a failure names its line in one line
  std::vector<std::string> words = {"korvanix-sim"};
  std::string word;
  for (char c : text) {
    if (c == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  SimOptions options;
  error.clear();
  if (!ParseSimOptions((int)argv.size(), argv.data(), &options, &error) && error.empty())
    __builtin_trap();
  return 0;
}
