// The help texts: the second one names the store of the host that shows
// it, in that store's words, with every value under its own name.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "shell/help.h"

TEST(SettingsHelp, NamesTheHostsStoreAndKeepsEveryValueName) {
  const std::string registry = helpTexts[1].text;
  EXPECT_EQ(registry.find("The Register keys for Korvanix"), 0u);
  const SettingsStoreWords file = {"The settings file is /home/a b/settings.ini.\r\n",
                                   "In its section [Palette]", "In its section [Keys]",
                                   "Write each value as Name=text."};
  DescribeSettingsStore(&file);
  const std::string text = helpTexts[1].text;
  EXPECT_EQ(text.find(file.where), 0u);
  EXPECT_NE(text.find("In its section [Palette], you may set the following values:\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("In its section [Keys], you may set the following values:\r\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - strlen(file.last)), file.last);
  EXPECT_EQ(text.find("HKEY_LOCAL_MACHINE"), std::string::npos);
  EXPECT_EQ(text.find("subkey"), std::string::npos);
  // The same lines of values as the registry's text, in the same order.
  for (const char* line : {"     FieldSize = <sz>", "     {WindowX,WindowY,WindowW,WindowH} = <n>",
                           "     DrawDelay = <ms>", "     Mono = <0/1>", "      DkMagenta,Magenta}",
                           "      Thrust,RevThrust,Fire,Bomb} = <virtual keycode>"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(registry.find(line), std::string::npos) << line;
  }
  DescribeSettingsStore(nullptr);
  EXPECT_EQ(helpTexts[1].text, registry);
}

// In a fixed-width font the dots of the key lines lead to one column; the
// words and every other line stay as they are.
TEST(KeysHelp, DotsLeadToOneColumnInAFixedWidthFont) {
  const std::string before = helpTexts[0].text;
  AlignHelpColumns();
  const std::string after = helpTexts[0].text;
  auto lines = [](const std::string& text) {
    std::vector<std::string> all;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      all.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return all;
  };
  std::vector<std::string> a = lines(before), b = lines(after);
  ASSERT_EQ(a.size(), b.size());
  size_t column = 0, dotted = 0;
  for (size_t i = 0; i < a.size(); i++) {
    size_t dots = a[i].find(" ..");
    if (a[i].compare(0, 4, "    ") != 0 || dots == std::string::npos) {
      EXPECT_EQ(b[i], a[i]);
      continue;
    }
    dotted++;
    size_t what = b[i].find_first_not_of('.', b[i].find(" ..") + 1);
    if (!column) column = what;
    EXPECT_EQ(what, column) << b[i];
    EXPECT_EQ(b[i].substr(0, dots), a[i].substr(0, dots));
    EXPECT_EQ(b[i].substr(what), a[i].substr(a[i].find_first_not_of('.', dots + 1)));
  }
  EXPECT_EQ(dotted, 10u);
  EXPECT_NE(after.find("    Left, Right Arrow .... spin"), std::string::npos);  // the longest
}
