// The two help texts behind the About box's Help button, shown one after
// the other: the keys and rules of play, then the stored settings.
#pragma once

struct HelpText {
  const char* title;
  const char* text;
};

enum { HELP_TEXT_COUNT = 2 };
extern const HelpText helpTexts[HELP_TEXT_COUNT];
