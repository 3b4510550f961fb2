// The simulator's command line and script: what is accepted, and a one-line
// message naming the option or line for everything else.
#include <gtest/gtest.h>

#include "hosts/headless/sim_options.h"

static int Parse(std::initializer_list<const char*> args, SimOptions* options, std::string* error) {
  std::vector<const char*> argv = {"korvanix-sim"};
  argv.insert(argv.end(), args);
  return ParseSimOptions((int)argv.size(), argv.data(), options, error);
}

TEST(SimOptions, EveryOptionAndItsDefault) {
  SimOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, &o, &error));
  EXPECT_FALSE(o.hasSeed);
  EXPECT_EQ(o.frames, 1000u);
  EXPECT_EQ(o.clientWidth, 640);
  EXPECT_EQ(o.tracePath, "-");
  ASSERT_TRUE(Parse({"--seed", "4294967295", "--frames", "0", "--field-size", " +3x",
                     "--frame-delay", "", "--client", "0x200", "--script", "-", "--trace",
                     "out.txt", "--every", "7", "--snapshot", "5:a.bmp", "--snapshot",
                     "0:b:c.bmp"},
                    &o, &error));
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.frames, 0u);
  EXPECT_EQ(o.fieldSize, " +3x");
  EXPECT_TRUE(o.hasFrameDelay);
  EXPECT_EQ(o.clientWidth, 0);
  EXPECT_EQ(o.clientHeight, 200);
  EXPECT_EQ(o.every, 7u);
  ASSERT_EQ(o.snapshots.size(), 2u);
  EXPECT_EQ(o.snapshots[1].frame, 0u);
  EXPECT_EQ(o.snapshots[1].path, "b:c.bmp");
}

TEST(SimOptions, MalformedOptionsAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* named;
  };
  const Case cases[] = {
      {{"--seed", "4294967296"}, "--seed"}, {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12a"}, "--seed"},        {{"--seed"}, "--seed"},
      {{"--frames", ""}, "--frames"},       {{"--every", "0"}, "--every"},
      {{"--client", "640"}, "--client"},    {{"--client", "640x"}, "--client"},
      {{"--client", "x480"}, "--client"},   {{"--snapshot", "a:b.bmp"}, "--snapshot"},
      {{"--snapshot", "5:"}, "--snapshot"}, {{"--speed", "3"}, "--speed"},
      {{"--seed=3"}, "--seed=3"},           {{"frames"}, "frames"},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    std::vector<const char*> argv = {"korvanix-sim"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_FALSE(ParseSimOptions((int)argv.size(), argv.data(), &o, &error)) << c.named;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(SimScript, EventsInOrder) {
  std::vector<SimEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("# a comment\n\n1 hold 37 32\n1 keydown 116\n  \n3 char 43\r\n"
                          "3 command 200\n9 hold\n",
                          &events, &error))
      << error;
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, EVENT_HOLD);
  EXPECT_EQ(events[0].keys, (std::vector<uint8_t>{37, 32}));
  EXPECT_EQ(events[1].kind, EVENT_KEYDOWN);
  EXPECT_EQ(events[1].code, 116u);
  EXPECT_EQ(events[2].frame, 3u);
  EXPECT_EQ(events[2].code, 43u);
  EXPECT_EQ(events[3].code, 200u);
  EXPECT_TRUE(events[4].keys.empty());
}

TEST(SimScript, BadLinesAreNamedByNumber) {
  const char* bad[] = {"0 hold 37",      "x hold",        "5",          "5 jump 3",
                       "5 keydown",      "5 keydown 1 2", "5 hold 256", "5 char 65536",
                       "5 command -1",   "5 hold 3x",     "-5 hold"};
  for (const char* line : bad) {
    std::vector<SimEvent> events;
    std::string error;
    std::string text = std::string("1 hold\n# fine\n") + line + "\n";
    EXPECT_FALSE(ParseScript(text, &events, &error)) << line;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  }
  std::vector<SimEvent> events;
  std::string error;
  // Blanks before the "#" of a comment are blanks like any others.
  EXPECT_TRUE(ParseScript("1 hold\n \t# indented\n2 hold\n", &events, &error)) << error;
  EXPECT_EQ(events.size(), 2u);
  events.clear();
  EXPECT_FALSE(ParseScript("5 hold\n4 hold\n", &events, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}
