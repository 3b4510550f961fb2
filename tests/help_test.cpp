// The help texts: the second one names the store of the host that shows
// it, in that store's words, with every value under its own name.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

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
