// Any bytes as the simulator's input: as a script, and split at zero bytes
// into a command line. Every refusal is one short line of printable text,
// whatever bytes it quotes.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "hosts/headless/sim_options.h"

// An excerpt quotes at most 40 bytes, each at most 4 characters escaped:
// with the words around it a message stays well under this.
static const size_t MESSAGE_LIMIT = 300;

static void CheckMessage(const std::string& error) {
  if (error.empty() || error.size() > MESSAGE_LIMIT) __builtin_trap();
  for (char c : error)
    if (c < 0x20 || c > 0x7e) __builtin_trap();  // a line feed or a raw byte of the input
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text((const char*)data, size);
  std::vector<SimEvent> events;
  std::string error;
  if (!ParseScript(text, &events, &error)) CheckMessage(error);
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
  if (!ParseSimOptions((int)argv.size(), argv.data(), &options, &error)) CheckMessage(error);
  return 0;
}
