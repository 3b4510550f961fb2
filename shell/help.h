// The two help texts behind the About box's Help button, shown one after
// the other: the keys and rules of play, then the stored settings; and the
// About box's own lines.
#pragma once

struct HelpText {
  const char* title;
  const char* text;
};

enum { HELP_TEXT_COUNT = 2 };
extern HelpText helpTexts[HELP_TEXT_COUNT];

// A store other than the registry, in its own words for the second help
// text: where the values are (lines ending "\r\n"), how the "Palette" and
// "Keys" values are found ("Under the subkey Palette" in the registry), and
// the last line. The values keep their names in every store.
struct SettingsStoreWords {
  const char* where;
  const char* palette;
  const char* keys;
  const char* last;
};

// The first help text from now on for a fixed-width font: the dots of its
// key lines lead to one column (the Windows program's, for its
// proportional font, as they stand).
void AlignHelpColumns();

// The second help text from now on names that store (the Windows
// program's, the registry's, until a host says otherwise; null goes back
// to it).
void DescribeSettingsStore(const SettingsStoreWords* store);

// The About box's lines, for the hosts that show it as a message: the
// Windows program shows the same lines from its dialog resource.
enum { ABOUT_LINE_COUNT = 8 };
extern const char* const aboutLines[ABOUT_LINE_COUNT];

// The system menu's commands as the hosts without one (the Linux program,
// the page) give them: their keys, a line each, for the About box.
enum { SHORTCUT_LINE_COUNT = 3 };
extern const char* const shortcutLines[SHORTCUT_LINE_COUNT];

// The About box as one text for a host's message: its lines, then the
// high-score line once there is a high score, then extra (a host's own
// keys), into text of size bytes.
void FormatAboutText(char* text, unsigned size, const char* extra);
