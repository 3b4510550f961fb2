// The two help texts behind the About box's Help button, shown one after
// the other: the keys and rules of play, then the stored settings; and the
// About box's own lines.
#pragma once

struct HelpText {
  const char* title;
  const char* text;
};

enum { HELP_TEXT_COUNT = 2 };
extern const HelpText helpTexts[HELP_TEXT_COUNT];

// The About box's lines, for the hosts that show it as a message: the
// Windows program shows the same lines from its dialog resource.
enum { ABOUT_LINE_COUNT = 8 };
extern const char* const aboutLines[ABOUT_LINE_COUNT];

// The About box as one text for a host's message: its lines, then the
// high-score line once there is a high score, then extra (a host's own
// keys), into text of size bytes.
void FormatAboutText(char* text, unsigned size, const char* extra);
