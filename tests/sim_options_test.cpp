// The simulator's command line and script: what is accepted, and a one-line
// message naming the option or line for everything else.
#include <gtest/gtest.h>

#include "hosts/headless/sim_options.h"

// Feeds command lines and script texts to the simulator's two parsers and checks both the values
// they store and the wording of their refusals. Parse puts a program name in front of the
// arguments, as main would receive them, and passes them to ParseSimOptions; tests driven by a
// table build the same array themselves. Scripts go to ParseScript as one string and come back as
// a list of events. Refused input is further held to ExpectOneShortLine in the limit and quoting
// tests, because a message may repeat bytes from the input and must still print as a single line.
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
  // The same options object is used again, so these values replace the defaults just checked.
  ASSERT_TRUE(Parse({"--seed", "4294967295", "--frames", "0", "--field-size", " +3x",
                     "--frame-delay", "", "--client", "0x200", "--script", "-", "--trace",
                     "out.txt", "--every", "7", "--snapshot", "0:a.bmp", "--snapshot",
                     "0:b:c.bmp"},
                    &o, &error));
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.frames, 0u);
  // Kept exactly as typed, with the blank and the trailing letter: the option parser does not
  // judge setting texts.
  EXPECT_EQ(o.fieldSize, " +3x");
  // The flag tells an empty text that was given from an option that was left out.
  EXPECT_TRUE(o.hasFrameDelay);
  // The text 0x200 is read as width 0 and height 200, not as a hexadecimal number.
  EXPECT_EQ(o.clientWidth, 0);
  EXPECT_EQ(o.clientHeight, 200);
  EXPECT_EQ(o.every, 7u);
  ASSERT_EQ(o.snapshots.size(), 2u);
  EXPECT_EQ(o.snapshots[1].frame, 0u);
  // The split is at the first colon, so a path may contain more of them. Two snapshots of the same
  // frame are both kept, in the order given.
  EXPECT_EQ(o.snapshots[1].path, "b:c.bmp");
}

TEST(SimOptions, MalformedOptionsAreNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* named;
  };
  // An option and its value are separate arguments, so --seed=3 is an unknown name and is quoted
  // whole. A final --seed without a value is refused under its own name.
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
  // Comments and blank lines yield no event, a carriage return before the line feed is accepted,
  // and several events may share a frame.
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
  // A hold without keys is a valid event with an empty list, not a malformed line.
  EXPECT_TRUE(events[4].keys.empty());
}

TEST(SimScript, BadLinesAreNamedByNumber) {
  const char* bad[] = {"0 hold 37",      "x hold",        "5",          "5 jump 3",
                       "5 keydown",      "5 keydown 1 2", "5 hold 256", "5 char 65536",
                       "5 command -1",   "5 hold 3x",     "-5 hold"};
  for (const char* line : bad) {
    std::vector<SimEvent> events;
    std::string error;
    // A good line and a comment come first, so the bad line is the third only if comments are
    // counted.
    std::string text = std::string("1 hold\n# fine\n") + line + "\n";
    EXPECT_FALSE(ParseScript(text, &events, &error)) << line;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  }
  std::vector<SimEvent> events;
  std::string error;
  // Blanks before the "#" of a comment are blanks like any others.
  EXPECT_TRUE(ParseScript("1 hold\n \t# indented\n2 hold\n", &events, &error)) << error;
  EXPECT_EQ(events.size(), 2u);
  // Emptied because the vector is used again for the next script.
  events.clear();
  // Frames may repeat but not go back: 4 after 5 is refused, and the later line is the one named.
  EXPECT_FALSE(ParseScript("5 hold\n4 hold\n", &events, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// Every refusal is one short line of printable text, whatever it quotes.
static void ExpectOneShortLine(const std::string& error) {
  EXPECT_FALSE(error.empty());
  EXPECT_LE(error.size(), 300u) << error;
  // Holds whether char is signed or not: a byte of 0x80 or more is either negative, and so below
  // 0x20, or above 0x7e.
  for (char c : error) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << error;
}

TEST(SimOptions, EveryLimitAndOnePast) {
  struct Case {
    std::vector<const char*> args;
    const char* refusal;  // the start of the message; nullptr: accepted
  };
  // Each limit is paired with the value just past it. 18446744073709551616 is 2 to the power 64,
  // which would wrap to 0 in 64 bits and pass as a small number. The snapshot given before
  // --frames 5 shows that frames are compared after the whole line is read.
  const Case cases[] = {
      {{"--seed", "0"}, nullptr},
      {{"--seed", "4294967295"}, nullptr},
      {{"--seed", "00000000000000000000004294967295"}, nullptr},
      {{"--seed", "4294967296"}, "option --seed: bad value '4294967296' (a number of 0 to 4294967295)"},
      {{"--frames", "1000000000000"}, nullptr},
      {{"--frames", "1000000000001"}, "option --frames: bad value '1000000000001'"},
      {{"--frames", "18446744073709551616"}, "option --frames: bad value"},
      {{"--every", "1"}, nullptr},
      {{"--every", "1000000000000"}, nullptr},
      {{"--every", "1000000000001"}, "option --every: bad value '1000000000001'"},
      {{"--client", "16384x0"}, nullptr},
      {{"--client", "0x16384"}, nullptr},
      {{"--client", "16384x16384"}, nullptr},
      {{"--client", "16385x1"}, "option --client: bad value '16385x1' (WxH, each side a number of 0 to 16384)"},
      {{"--client", "1x16385"}, "option --client: bad value '1x16385'"},
      {{"--client", "65535x65535"}, "option --client: bad value '65535x65535'"},
      {{"--client", "-1x5"}, "option --client: bad value '-1x5'"},
      // The snapshot's frame against the run's frames, 1000 unless given.
      {{"--snapshot", "1000:a.bmp"}, nullptr},
      {{"--snapshot", "1001:a.bmp"}, "option --snapshot: frame 1001 lies beyond the run's 1000 frames"},
      {{"--frames", "5", "--snapshot", "5:a.bmp"}, nullptr},
      {{"--snapshot", "6:a.bmp", "--frames", "5"}, "option --snapshot: frame 6 lies beyond the run's 5"},
      {{"--frames", "0", "--snapshot", "0:a.bmp"}, nullptr},
      {{"--frames", "0", "--snapshot", "1:a.bmp"}, "option --snapshot: frame 1 lies beyond"},
      {{"--snapshot", "1000000000001:a.bmp", "--frames", "1000000000000"}, "option --snapshot: bad value"},
      // A replay's snapshots are held against its recording once it is read.
      {{"--replay", "r", "--snapshot", "99999:a.bmp"}, nullptr},
      // Settings are any text: the game's own reading decides.
      {{"--field-size", "\x01\xff\\'"}, nullptr},
      {{"--frame-delay", "-4294967297"}, nullptr},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    std::vector<const char*> argv = {"korvanix-sim"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    int ok = ParseSimOptions((int)argv.size(), argv.data(), &o, &error);
    EXPECT_EQ(ok, !c.refusal) << c.args[0] << " " << c.args[1] << ": " << error;
    // Accepted cases have no message to check, and their null refusal must not reach the search
    // below.
    if (ok || !c.refusal) continue;
    ExpectOneShortLine(error);
    // A match at position 0 means the message starts with this text; what follows is left open.
    EXPECT_EQ(error.find(c.refusal), 0u) << error;
  }
}

TEST(SimOptions, ASnapshotFrameAgainstTheRecording) {
  SimOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--replay", "r", "--snapshot", "7:a.bmp", "--snapshot", "0:b.bmp"}, &o, &error));
  // The last frame itself is allowed: 7 passes against 7 frames and fails against 6. The third
  // argument is the wording placed before the count.
  EXPECT_TRUE(CheckSnapshotFrames(o, 7, "the recording's", &error));
  EXPECT_FALSE(CheckSnapshotFrames(o, 6, "the recording's", &error));
  EXPECT_EQ(error, "option --snapshot: frame 7 lies beyond the recording's 6 frames");
}

// A bad value is quoted escaped and cut short, so the message stays one line.
TEST(SimOptions, BadValuesAreQuotedEscapedAndShort) {
  std::string huge(1 << 20, '7');
  // The closing letter makes the megabyte of digits malformed as well as too large.
  huge += "x";
  struct Case {
    const char* option;
    // Owns its text, since one of the values is the megabyte built above.
    std::string value;
    const char* quoted;
  };
  const Case cases[] = {
      {"--frames", "1\n2", "'1\\x0A2'"},
      {"--seed", "\x1b[31mred", "'\\x1B[31mred'"},
      {"--client", "1x\xc3\xa9", "'1x\\xC3\\xA9'"},
      {"--every", "a\\b'c\x7f", "'a\\\\b\\'c\\x7F'"},
      {"--frames", huge, "'7777777777777777777777777777777777777777...'"},
      {"--script", "", "''"},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    EXPECT_FALSE(Parse({c.option, c.value.c_str()}, &o, &error)) << c.quoted;
    ExpectOneShortLine(error);
    EXPECT_EQ(error.find(std::string("option ") + c.option + ": bad value " + c.quoted), 0u)
        << error;
  }
  SimOptions o;
  std::string error;
  // An unknown option name goes through the same shortening as a bad value, so a megabyte of it
  // still fits in 300 characters.
  EXPECT_FALSE(Parse({("--" + huge).c_str()}, &o, &error));
  ExpectOneShortLine(error);
  EXPECT_FALSE(Parse({"--\r\n\t"}, &o, &error));
  EXPECT_EQ(error, "unknown option '--\\x0D\\x0A\\x09'");
}

TEST(SimMessages, QuotingAnExcerptOrAFileName) {
  std::string forty(40, 'a'), fortyFeeds;
  // One line feed becomes four characters when escaped, so forty of them print as 160. The limit
  // of 40 counts the bytes before escaping.
  for (int i = 0; i < 40; i++) fortyFeeds += "\\x0A";
  struct Case {
    std::string quoted, expected;
  };
  // Forty bytes are shown whole and the forty-first brings the dots. The length is passed for the
  // string that starts with a zero byte, which would otherwise end it at once. In the long path
  // the tail from the last slash takes 7 bytes, which leaves room for 33 of the forty letters.
  const Case cases[] = {
      {QuoteText("plain text"), "'plain text'"},
      {QuoteText(std::string("\0\x1f\x7f\x80\xff", 5)), "'\\x00\\x1F\\x7F\\x80\\xFF'"},
      {QuoteText("\\'"), "'\\\\\\''"},
      {QuoteText(forty), "'" + forty + "'"},
      {QuoteText(forty + "b"), "'" + forty + "...'"},
      {QuoteText(std::string(41, '\n')), "'" + fortyFeeds + "...'"},
      {QuotePath("-", "standard input"), "standard input"},
      {QuotePath("dir/file.bmp", "'-'"), "'dir/file.bmp'"},
      // A long file name keeps its end: the last 40 bytes.
      {QuotePath("/" + forty + "/b\n.bmp", "'-'"), "'..." + forty.substr(7) + "/b\\x0A.bmp'"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.quoted, c.expected);
}

// Lines at and past the 4096-byte limit, binary bytes, the 64 MiB limit.
TEST(SimScript, LongAndBinaryLines) {
  // Six characters and 4090 blanks make exactly 4096 bytes. The line feed is not counted, so the
  // line is accepted with or without one, and a single further blank is too much.
  std::string longest = "1 hold" + std::string(4096 - 6, ' ');
  struct Case {
    std::string text;
    const char* error;  // nullptr: accepted
  };
  // The length limit applies to comments too, as the megabyte of # signs shows. A vertical tab
  // does not separate words, so it stays part of the number and is quoted with it. The last text
  // needs its length of 19, or it would stop at the zero byte.
  const Case cases[] = {
      {"#\n" + longest + "\n", nullptr},
      {"#\n" + longest, nullptr},
      {"#\n" + longest + " \n", "script line 2: longer than 4096 bytes"},
      {"#\n" + std::string(1 << 20, '#'), "script line 2: longer than 4096 bytes"},
      {"1 hold\n2 \xff\x01\n", "script line 2: unknown event '\\xFF\\x01'"},
      {"1 hold \x1b[2J\n", "script line 1: bad number '\\x1B[2J'"},
      {"1 hold 3" + std::string(100, '\x0b') + "\n",
       "script line 1: bad number '3\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B"
       "\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B"
       "\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B\\x0B...'"},
      {std::string("1 hold\n1 char 4\0 3\n", 19), "script line 2: contains a zero byte"},
  };
  for (const Case& c : cases) {
    std::vector<SimEvent> events;
    std::string error;
    int ok = ParseScript(c.text, &events, &error);
    if (!c.error) {
      EXPECT_TRUE(ok) << error;
      // A null error has no text to compare, so the exact match below is for refusals.
      continue;
    }
    EXPECT_FALSE(ok) << c.error;
    EXPECT_EQ(error, c.error);
    ExpectOneShortLine(error);
  }
}

TEST(SimScript, SixtyFourMebibytesAndNoMore) {
  // Lines of 4095 bytes and their line feeds: exactly 64 MiB.
  std::string line = "#" + std::string(4094, '-') + "\n";
  std::string text;
  // The extra byte leaves room for the line feed added later, so the large text need not be copied
  // again.
  text.reserve((64 << 20) + 1);
  while (text.size() < (64u << 20)) text += line;
  ASSERT_EQ(text.size(), 64u << 20);
  std::vector<SimEvent> events;
  std::string error;
  EXPECT_TRUE(ParseScript(text, &events, &error)) << error;
  // A blank line is harmless in itself, so the refusal can only come from the size.
  text += "\n";
  EXPECT_FALSE(ParseScript(text, &events, &error));
  EXPECT_EQ(error, "script: larger than 64 MiB");
}
