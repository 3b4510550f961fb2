// Recordings: what the recorder writes for each message and setting, a
// scripted game recorded and replayed to the same trace (boss mode's ticks
// left out and the later ones numbered down), and the replays that cannot
// pass: an altered check, a recording cut short, malformed lines.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "hosts/headless/sim_run.h"
#include "player/collide.h"
#include "player/ship.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "shell/startup.h"
#include "tests/support/game_state.h"
#include "tests/support/random_script.h"
#include "effects/banner.h"
#include "world/play.h"

static std::string recorded;
static int WriteToString(const char* bytes, size_t length) {
  recorded.append(bytes, length);
  return 1;
}
static int FlushNothing() { return 1; }
static const RecordingSink memorySink = {WriteToString, FlushNothing};

static std::string ReadBack(FILE* f) {
  std::string text;
  rewind(f);
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  fclose(f);
  return text;
}

// The scripted run of the options and events, recorded; returns the trace.
static std::string RecordScriptedRun(const SimOptions& options, const std::vector<SimEvent>& events) {
  ResetGameState();
  recorded.clear();
  StartRecording(&memorySink);
  FILE* trace = tmpfile();
  EXPECT_EQ(RunSimulation(options, events, trace), 0);
  EXPECT_TRUE(FinishRecording());
  return ReadBack(trace);
}

// The replay of a recording's text: its exit status and its trace.
static int Replay(const std::string& text, std::string* trace, uint64_t every = 1) {
  ResetGameState();
  static Recording recording;
  char error[200];
  if (!ParseRecording(text.data(), text.size(), &recording, error, sizeof error)) {
    ADD_FAILURE() << error;
    return 2;
  }
  SimOptions options;
  options.every = every;
  FILE* f = tmpfile();
  int status = RunReplay(options, recording, f);
  *trace = ReadBack(f);
  return status;
}

// The trace's blocks, each with its "frame k" line.
static std::vector<std::string> Blocks(const std::string& trace) {
  std::vector<std::string> blocks;
  size_t at = 0;
  while (at < trace.size()) {
    size_t next = trace.find("\nframe ", at);
    size_t end = next == std::string::npos ? trace.size() : next + 1;
    blocks.push_back(trace.substr(at, end - at));
    at = end;
  }
  return blocks;
}

static std::string Renumbered(const std::string& block, uint64_t k) {
  return "frame " + std::to_string(k) + block.substr(block.find('\n'));
}

TEST(Recording, EveryMessageAndSettingAsTheContractWritesThem) {
  ResetGameState();
  SetHeadlessSettingText("", "FieldSize", " 2%");
  SetHeadlessSettingText("Keys", "Fire", "17");
  SetHeadlessSettingText("", "WindowX", "");
  SetHeadlessSettingNumber("", "HiScore", 900);
  SetHeadlessTickBase(5);
  recorded.clear();
  StartRecording(&memorySink);
  ASSERT_TRUE(InitGame());
  const PlacementLimits desktop = {0, 0, 0, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  ReadStartUpSettings(0, &desktop);
  GameWindow* w = HeadlessWindow();
  OnCreate(w);
  OnChar(w, '+');
  OnTimer(w, FRAME_TIMER);
  OnSystemKey(w, SYSTEM_KEY_DOWN, 27, 0);        // boss mode, as Esc comes while minimised
  OnSystemKey(w, SYSTEM_KEY_UP, 27, 0);          // not a key-down: not recorded
  OnSystemKey(w, SYSTEM_KEY_DOWN, 115, 1);       // Alt+F4 is the platform's
  OnSystemCommand(w, 0xF020);                     // minimise: not one of the game's
  OnOpenRequest();                                // boss mode ends
  OnSystemCommand(w, CMD_NEW_GAME);
  OnTimer(w, SHORT_BANNER_TIMER);
  OnKeyDown(w, 116);
  SetKeyDown(17, 1);
  SetHeadlessMinimized(1);
  OnTimer(w, FRAME_TIMER);
  ASSERT_TRUE(FinishRecording());
  const std::string expected =
      "korvanix-recording 1\n"
      "seed 5\n"
      "setting FieldSize %202%25\n"
      "setting Keys\\Fire 17\n"
      "setting WindowX \n"
      "high 900\n"
      "1 char 43\n"
      "2 syskey 27\n"
      "2 open\n"
      "2 command 200\n"
      "2 timer 3\n"
      "2 keydown 116\n"
      "2 hold 17\n"
      "2 minimized 1\n";
  ASSERT_EQ(recorded.substr(0, expected.size()), expected);
  EXPECT_EQ(recorded.substr(expected.size(), 8), "2 check ");
  EXPECT_EQ(recorded.substr(recorded.size() - 6), "end 2\n");
}

// Boss mode's ticks do not count: the replay's trace is the scripted one
// without them, the later blocks numbered down; every check agrees.
TEST(Recording, ScriptedGameReplaysToTheSameTrace) {
  for (uint64_t seed : {13u, 2u}) {
    std::vector<SimEvent> events = RandomScript(seed, 8000);
    // The About box too, which changes nothing here.
    events.insert(events.begin() + events.size() / 2,
                  SimEvent{events[events.size() / 2].frame, EVENT_COMMAND, CMD_ABOUT, {}});
    SimOptions options;
    options.hasSeed = 1;
    options.seed = (uint32_t)seed;
    options.frames = 8000;
    options.clientWidth = options.clientHeight = 0;
    std::vector<std::string> scripted = Blocks(RecordScriptedRun(options, events));
    ASSERT_EQ(scripted.size(), 8001u);
    std::string text = recorded;
    ASSERT_NE(text.find(" char 27\n"), std::string::npos) << "no boss mode in the game";

    // A tick runs unless boss mode is on after its frame's events.
    std::vector<std::string> expected = {scripted[0]};
    int boss = 0;
    size_t e = 0;
    for (uint64_t k = 1; k <= 8000; k++) {
      for (; e < events.size() && events[e].frame == k; e++)
        if (events[e].kind == EVENT_CHAR && events[e].code == 27) boss = !boss;
      if (!boss) expected.push_back(Renumbered(scripted[k], expected.size()));
    }
    std::string replayed;
    ASSERT_EQ(Replay(text, &replayed), 0) << PlaybackMessage();
    std::vector<std::string> blocks = Blocks(replayed);
    ASSERT_EQ(blocks.size(), expected.size()) << "seed " << seed;
    for (size_t k = 0; k < blocks.size(); k++) ASSERT_EQ(blocks[k], expected[k]) << "block " << k;
    EXPECT_NE(std::string(PlaybackMessage()).find("played to the end"), std::string::npos);
  }
}

static std::string ShortRecording() {
  SimOptions options;
  options.hasSeed = 1;
  options.seed = 21;
  options.frames = 400;
  options.clientWidth = options.clientHeight = 0;
  RecordScriptedRun(options, RandomScript(21, 400));
  return recorded;
}

// A copy of the recording so far, completed while the recording goes on,
// is what finishing it then writes, and replays to its end.
TEST(Recording, ACopyCompletedMidGameIsTheFinishedRecording) {
  for (uint64_t frames : {397u, 400u}) {
    SimOptions options;
    options.hasSeed = 1;
    options.seed = 21;
    options.frames = frames;
    options.clientWidth = options.clientHeight = 0;
    ResetGameState();
    recorded.clear();
    StartRecording(&memorySink);
    FILE* trace = tmpfile();
    ASSERT_EQ(RunSimulation(options, RandomScript(21, frames), trace), 0);
    fclose(trace);
    FlushRecording();
    char end[300];
    size_t n = FormatRecordingEnd(end, sizeof end);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(FormatRecordingEnd(end, 8), 0u) << "too small a buffer";
    std::string copy = recorded + std::string(end, n);
    EXPECT_TRUE(RecordingActive());
    ASSERT_TRUE(FinishRecording());
    EXPECT_EQ(copy, recorded) << "frames " << frames;
    EXPECT_EQ(FormatRecordingEnd(end, sizeof end), 0u) << "not recording";
    std::string replayed;
    EXPECT_EQ(Replay(copy, &replayed), 0) << PlaybackMessage();
    EXPECT_EQ(PlaybackTicks(), frames);
  }
}

TEST(Recording, AnAlteredCheckStopsTheReplayThere) {
  std::string text = ShortRecording();
  size_t at = text.find("\n60 check ");
  ASSERT_NE(at, std::string::npos);
  size_t score = text.find(" score ", at) + 7;
  text.insert(score, "1");  // a score with one digit more
  std::string trace;
  EXPECT_EQ(Replay(text, &trace), 3);
  std::string why = PlaybackMessage();
  EXPECT_NE(why.find("frame 60: score recorded 1"), std::string::npos) << why;
  EXPECT_EQ(Blocks(trace).size(), 61u);  // frames 0 to 60, and no further
}

TEST(Recording, ACutRecordingReplaysWhatItHolds) {
  std::string text = ShortRecording();
  size_t at = text.find('\n', text.find("\n200 check ") + 1);
  ASSERT_NE(at, std::string::npos);
  // Part of the next line without its line feed, and a cut line of more
  // words than any line has: both dropped.
  std::string many;
  for (int i = 0; i < 200; i++) many += "1 ";
  for (const std::string& cut : {text.substr(0, at + 3), text.substr(0, at + 1) + many}) {
    std::string trace;
    EXPECT_EQ(Replay(cut, &trace), 0);
    EXPECT_NE(std::string(PlaybackMessage()).find("cut short"), std::string::npos);
    EXPECT_EQ(PlaybackTicks(), 200u);
    EXPECT_EQ(Blocks(trace).size(), 201u);
  }
}

// Each kind of bad line is refused with its line number, before anything
// is played.
TEST(Recording, MalformedLinesAreRefusedWithTheirLineNumber) {
  const std::string header = "korvanix-recording 1\nseed 1\nhigh 0\n1 hold 32\n";
  struct Case {
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"korvanix-recording 2\n", 1},
      {"# a comment\nrecording 1\n", 2},
      {header + "1 jump 3\nend 1\n", 5},
      {header + "0 char 43\nend 1\n", 5},
      {header + "5 char 43\n3 char 43\nend 5\n", 6},
      {header + "20 check seed 1 score 0 level 1 ship 0 0 life 3 free 9\n20 char 43\nend 20\n", 6},
      {header + "1 char x\nend 1\n", 5},
      {header + "1 char 43 44\nend 1\n", 5},
      {header + "1 hold 32 y\nend 1\n", 5},
      {header + "1 minimized 2\nend 1\n", 5},
      {header + "1 timer 1\nend 1\n", 5},
      {header + "1 open 3\nend 1\n", 5},
      {header + "1 check seed 1 score 0 level 1 ship 0 life 3 free 9\nend 1\n", 5},
      {header + "1 check seed 1 score 0 level 1 ship 0 0 life 3 free 151\nend 1\n", 5},
      {header + "1 check seed 1 score 0 level 1 ship 0 0 life 3 free 9 more\nend 1\n", 5},
      {header + "end 1\n2 char 43\n", 6},
      {header + "end\n", 5},
      {header + "seed 2\nend 1\n", 5},
      {"korvanix-recording 1\nseed 1\nseed 2\nhigh 0\n", 3},
      {"korvanix-recording 1\nseed 4294967296\nhigh 0\n", 2},
      {"korvanix-recording 1\nseed 1\nhigh -1\n", 3},
      {"korvanix-recording 1\nseed 1\n1 char 43\n", 3},
      {"korvanix-recording 1\nseed 1\nhigh 0\nsetting FieldSize %2\n", 4},
      {"korvanix-recording 1\nseed 1\nhigh 0\nsetting FieldSize %00\n", 4},
      {"korvanix-recording 1\nseed 1\nhigh 0\nsetting FieldSize \x01\n", 4},
      {"korvanix-recording 1\nseed 1\nhigh 0\nsetting Window\\X 1\n", 4},
      {"korvanix-recording 1\nseed 1\nhigh 0\nsetting FieldSize " + std::string(32, '7') + "\n", 4},
      {header + std::string("1 char 4\0003\nend 1\n", 17), 5},
      {header + "1 hold " + std::string(5000, '1') + "\nend 1\n", 5},
  };
  for (const Case& c : cases) {
    Recording recording;
    char error[200];
    EXPECT_FALSE(ParseRecording(c.text.data(), c.text.size(), &recording, error, sizeof error))
        << c.text;
    std::string want = "recording line " + std::to_string(c.line) + ":";
    EXPECT_EQ(std::string(error).substr(0, want.size()), want) << error << "\n" << c.text;
  }
  Recording ok;
  char error[200];
  std::string good = header + "# fine\n  2 char 43  \n2 check seed 1 score 0 level 1 ship 0 -5 "
                     "life 3 free 9\n3 timer 2\n3 minimized 1\n3 open\n3 syskey 27\nend 2\n";
  EXPECT_TRUE(ParseRecording(good.data(), good.size(), &ok, error, sizeof error)) << error;
  EXPECT_TRUE(ok.complete);
  EXPECT_EQ(ok.events, 8u);
}

// The ticks a replay runs are known once its text is read (the simulator
// holds its snapshots against them), cut short or not, and are the ticks
// it then runs.
TEST(Recording, ItsTicksAreKnownBeforeItPlays) {
  const std::string header = "korvanix-recording 1\nseed 1\nhigh 0\n";
  struct Case {
    std::string text;
    uint64_t ticks;
  };
  const Case cases[] = {
      {header + "end 0\n", 0},
      {header + "1 hold 32\n3 char 43\nend 7\n", 7},
      {header + "1 hold 32\n5 char 43\n", 4},  // cut: the events before tick 5
      {header + "1 hold 32\n5 check seed 1 score 0 level 1 ship 0 0 life 3 free 9\n", 5},
      {header + "1 hold 32\n3 char 43\n9 char 43", 2},  // a last line without its line feed
      {header + "1 hold 32\n3 char 43\nend 12", 2},    // so a cut "end 12" is no "end 1"
      {header + "1 hold 32\n3 char 43\nend 1", 2},
  };
  for (const Case& c : cases) {
    Recording recording;
    char error[200];
    ASSERT_TRUE(ParseRecording(c.text.data(), c.text.size(), &recording, error, sizeof error))
        << error;
    EXPECT_EQ(recording.ticks, c.ticks) << c.text;
    EXPECT_EQ(recording.complete, c.text.back() == '\n' && c.text.find("\nend") != std::string::npos)
        << c.text;
    std::string trace;
    Replay(c.text, &trace);  // a check that differs stops it after that check's tick
    EXPECT_EQ(PlaybackTicks(), c.ticks) << c.text;
  }
}

// Lines that only the real window makes: Esc as a system key, the opening
// of the minimised window, the minimised state the status line sees; and
// the player's own keys, which do nothing while a recording plays.
TEST(Recording, WindowEventsPlayInsideTheGameOnly) {
  const std::string text =
      "korvanix-recording 1\nseed 9\nhigh 0\n"
      "1 syskey 27\n1 open\n"
      "2 minimized 1\n"
      "3 minimized 0\n"
      "end 3\n";
  ResetGameState();
  static Recording recording;
  char error[200];
  ASSERT_TRUE(ParseRecording(text.data(), text.size(), &recording, error, sizeof error)) << error;
  StartPlayback(&recording);
  ASSERT_TRUE(InitGame());
  EXPECT_EQ(randomSeed, 9u);  // the recording's, not the tick count
  const PlacementLimits desktop = {0, 0, 0, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  ReadStartUpSettings(0, &desktop);
  GameWindow* w = HeadlessWindow();
  OnCreate(w);
  ASSERT_EQ(PlayNextTick(w), PLAYBACK_TICKED);  // boss mode came and went before it
  EXPECT_EQ(bossMode, 0);
  EXPECT_FALSE(HeadlessWindowMinimized());
  EXPECT_STREQ(HeadlessWindowTitle(), "Korvanix");
  EXPECT_EQ(OnKeyDown(w, 116), 0);  // F5 from the player's keyboard
  EXPECT_EQ(OnChar(w, '+'), 0);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(fieldScale, DEFAULT_FIELD_SCALE);
  score = 150000;  // an extra life is due, but the window counts as minimised
  ASSERT_EQ(PlayNextTick(w), PLAYBACK_TICKED);
  EXPECT_EQ(lastLifeScore, 0);
  ASSERT_EQ(PlayNextTick(w), PLAYBACK_TICKED);
  EXPECT_EQ(lastLifeScore, 150000);
  EXPECT_EQ(PlayNextTick(w), PLAYBACK_ENDED);
  EXPECT_EQ(PlaybackTicks(), 3u);
}
