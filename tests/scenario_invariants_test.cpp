// Every kept scenario run again in-process, with the world checked after
// every frame: the golden traces show what happens, this shows that
// nothing on the way breaks the pool, the lists or the counts.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hosts/headless/sim_run.h"
#include "tests/support/game_state.h"
#include "tests/support/invariants.h"
#include "world/play.h"

// Finds scenarios by their .args files and plays each through the simulator's own option and
// script parsers. RunChecked resets the shared game state, starts the simulation, then alternates
// SimTick with CheckWorld. The first broken frame ends the whole test, named by scenario and
// frame.
static const std::string scenarios = std::string(KORVANIX_SOURCE_DIR) + "/tests/scenarios/";

static std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

static std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  DIR* dir = opendir(scenarios.c_str());
  // An unreadable folder gives no names, which the minimum count in the test then reports.
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".args") == 0)
      names.push_back(name.substr(0, name.size() - 5));
  }
  closedir(dir);
  return names;
}

static void RunChecked(const std::string& name) {
  std::istringstream argsText(ReadFile(scenarios + name + ".args"));
  std::vector<std::string> words = {"korvanix-sim"};
  for (std::string word; argsText >> word;) words.push_back(word);
  // These pointers lead into words, so words must be complete before they are taken.
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  SimOptions options;
  std::string error;
  ASSERT_TRUE(ParseSimOptions((int)argv.size(), argv.data(), &options, &error)) << error;
  std::vector<SimEvent> events;
  std::ifstream script(scenarios + name + ".script");
  // The script is optional; without one the run has no events.
  if (script) {
    ASSERT_TRUE(ParseScript(ReadFile(scenarios + name + ".script"), &events, &error)) << error;
  }
  // Scenarios share one process, so each must shed what the last one left.
  ResetGameState();
  ASSERT_TRUE(SimStartUp(options));
  uint64_t period = (uint32_t)frameDelay;
  size_t next = 0;
  for (uint64_t k = 1; k <= options.frames; k++) {
    SimTick(k, period, events, &next);
    std::string problem = CheckWorld();
    ASSERT_EQ(problem, "") << name << " frame " << k;
  }
}

TEST(Scenarios, EveryKeptScenarioKeepsTheWorldConsistent) {
  std::vector<std::string> names = ScenarioNames();
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    RunChecked(name);
    // A failed ASSERT only returns from RunChecked, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}
