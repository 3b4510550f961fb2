// The help texts, word for word, and the About box's lines.
#include "shell/help.h"

#include <stdio.h>
#include <string.h>

#include "korvanix_version.h"
#include "world/play.h"

// The keys and the rules of play.
static const char helpKeys[] =
    "The following keys control your ship:\r\n"
    "\r\n"
    "    Left, Right Arrow .... spin left or right\r\n"
    "    Down, Up Arrow ..... forward or reverse thrust\r\n"
    "    Space Bar .............. fire!\r\n"
    "    Tab ........................ shields\r\n"
    "    S ............................ smartbomb\r\n"
    "\r\n"
    "The following keys control the game:\r\n"
    "\r\n"
    "    Esc ......................... pause/boss key\r\n"
    "    F1-F12 .................... restart game at level 1-12\r\n"
    "    -,+ ........................... shrink or expand all objects\r\n"
    "    n, N ........................ restore object size to normal\r\n"
    "    m, M ....................... sound on or off\r\n"
    "\r\n"
    "Note: You have 3 lives, unlimited fuel and firepower, 3 shields and 3 smartbombs. "
    "Your ship gets darker when you lose a life, but you keep on playing (unless you hit "
    "an asteroid). You get an extra life every 100,000 points. When you lose the game, "
    "you start over immediately and can finish off the current level (which should now "
    "be 0) before starting over at level 1 (There is no waiting around between games).\r\n"
    "\r\n"
    // The version these features came with, not the game's current one
    // (KORVANIX_VERSION): it stays when the version moves on.
    "New features in version 1.95: You can choose a level to play (1-12). You can also "
    "choose the size of the playing field, either compressing it, making all objects "
    "smaller, or expand it, bringing everything up close.";

// The stored settings: where they are, then the values by their names, the
// same in every store, in a store's own words for its subkeys; the
// registry's words make the Windows program's text.
#define REGISTRY_WHERE                                                                   \
  "The Register keys for Korvanix can be modified to change the default settings. \r\n" \
  "The basic key is found at HKEY_LOCAL_MACHINE\\SOFTWARE\\Games\\Korvanix\\. \r\n"
// The palette and keys phrases stop without punctuation, because PALETTE_VALUES and KEY_VALUES
// carry the sentence on with ", you may set".
#define REGISTRY_PALETTE "Under the subkey Palette"
#define REGISTRY_KEYS "Under the subkey Keys"
#define REGISTRY_LAST "IMPORTANT: All keys should be created as string values."
// The value lists are macros, not arrays, so that the compiler can join them to the registry's
// phrases, while DescribeSettingsStore hands the same literals to snprintf. A value added here
// shows in both texts.
#define SETTINGS_VALUES                                                       \
  "Here are some of the items you can set:\r\n"                               \
  "     FieldSize = <sz> ; -8 (very small) < 0 (normal) < 8 (very large)\r\n" \
  "     Maximized = <0/1>\r\n"                                                \
  "     Sound = <0/1> ; 0 is silent\r\n"                                      \
  "     {WindowX,WindowY,WindowW,WindowH} = <n>\r\n"                          \
  "     DrawDelay = <ms> ;microseconds/frame\r\n"                             \
  "\r\n"
#define PALETTE_VALUES                           \
  ", you may set the following values:\r\n"      \
  "     Mono = <0/1>\r\n"                        \
  "     {Black,DkGrey,Grey,White,\r\n"           \
  "      DkRed,Red,DkGreen,Green,DkBlue,Blue,\r\n" \
  "      DkYellow,Yellow,DkCyan,Cyan,\r\n"       \
  "      DkMagenta,Magenta} = <r,g,b>\r\n"       \
  "\r\n"
#define KEY_VALUES                                            \
  ", you may set the following values:\r\n"                   \
  "     {Shield,Clockwise,CtrClockwise,\r\n"                  \
  "      Thrust,RevThrust,Fire,Bomb} = <virtual keycode>\r\n" \
  "\r\n"                                                      \
  "Virtual keycodes usually match the key's ASCII value.\r\n"  \
  "\r\n"

// The pieces stand in the order DescribeSettingsStore formats them, with the same blank line after
// the first; a change of order belongs in both places.
static const char helpSettings[] = REGISTRY_WHERE "\r\n" SETTINGS_VALUES REGISTRY_PALETTE
    PALETTE_VALUES REGISTRY_KEYS KEY_VALUES REGISTRY_LAST;

// The order is fixed: AlignHelpColumns replaces the text of entry 0, DescribeSettingsStore that of
// entry 1. The titles stay as they are.
HelpText helpTexts[HELP_TEXT_COUNT] = {
    {"Korvanix help", helpKeys},
    {"Korvanix.ini help", helpSettings},
};

// The keys' lines in a fixed-width font: the dots of each "    NAME .... what"
// line lead to one column, a space past the longest name and four dots.
enum { KEYS_HELP_SIZE = 2048, INDENT = 4, LEAST_DOTS = 4 };
// Static, because helpTexts goes on pointing here after AlignHelpColumns returns.
static char keysHelp[KEYS_HELP_SIZE];

// A dotted line's name and what follows its dots: 1 when the line is one.
static int DottedLine(const char* line, size_t length, size_t* name, const char** rest) {
  // The name's length counts the indent: "    Tab ...... shields" gives 7, and rest points at the
  // space before "shields".
  const char* dots = nullptr;
  // A space and two dots mark the leader, so a full stop in the prose is not taken for one. The
  // bound keeps the three bytes compared inside the line.
  for (size_t i = INDENT; !dots && i + 3 <= length; i++)
    if (memcmp(line + i, " ..", 3) == 0) dots = line + i;
  if (length < INDENT || strncmp(line, "    ", INDENT) != 0 || !dots) return 0;
  *name = (size_t)(dots - line);
  *rest = dots + 1;
  while (*rest < line + length && **rest == '.') ++*rest;
  return 1;
}

// Two passes over helpKeys: the first finds the longest name, the second writes the lines out with
// new dots. It reads the constant text, not the table's entry, so a second call gives the same
// result.
void AlignHelpColumns() {
  const char* text = helpKeys;
  size_t longest = 0, name;
  const char* rest;
  for (const char* p = text; *p;) {
    size_t n = strcspn(p, "\r\n");
    if (DottedLine(p, n, &name, &rest) && name > longest) longest = name;
    // Steps over the whole run of line ends, blank lines included; they hold no names to measure.
    p += n + strspn(p + n, "\r\n");
  }
  size_t out = 0;
  // snprintf returns the length it wanted, not what it wrote, so out can pass the end of the
  // buffer when the text is cut. This test then stops the loop before sizeof keysHelp - out can
  // wrap round.
  for (const char* p = text; *p && out + 1 < sizeof keysHelp;) {
    size_t n = strcspn(p, "\r\n"), end = n + strspn(p + n, "\r\n");
    // The longest name, "    Left, Right Arrow", is 21 long and gets 4 dots; "    Tab" is 7 long
    // and gets 21 - 7 + 4 = 18. The precision can only shorten the literal of dots, so that must
    // be at least as long as the widest gap. The last piece runs to end, which carries the line
    // ends and blank lines along.
    if (DottedLine(p, n, &name, &rest))
      out += (size_t)snprintf(keysHelp + out, sizeof keysHelp - out, "%.*s %.*s%.*s", (int)name, p,
                              (int)(longest - name + LEAST_DOTS),
                              "........................................", (int)(p + end - rest),
                              rest);
    else
      out += (size_t)snprintf(keysHelp + out, sizeof keysHelp - out, "%.*s", (int)end, p);
    p += end;
  }
  helpTexts[0].text = keysHelp;
}

enum { SETTINGS_HELP_SIZE = 8192 };  // a store named by a path of up to 4096 bytes
static char settingsHelp[SETTINGS_HELP_SIZE];

// The words are formatted into settingsHelp at once, so the store and its strings need not outlive
// the call. A later call overwrites the text of an earlier one.
void DescribeSettingsStore(const SettingsStoreWords* store) {
  if (!store) {
    helpTexts[1].text = helpSettings;
    return;
  }
  // The store's words go in as arguments, never as the format, so a "%" in a path prints as it
  // stands. A text too long for the buffer is cut, still with its ending zero.
  snprintf(settingsHelp, sizeof settingsHelp, "%s\r\n%s%s%s%s%s%s", store->where,
           SETTINGS_VALUES, store->palette, PALETTE_VALUES, store->keys, KEY_VALUES, store->last);
  helpTexts[1].text = settingsHelp;
}

// An entry short of ABOUT_LINE_COUNT would be a null pointer, which FormatAboutText would hand to
// "%s".
const char* const aboutLines[ABOUT_LINE_COUNT] = {
    "Korvanix",          "The classic game", "of rocks and raiders", "This program is freeware",
    "Share it freely,", "but keep it whole", KORVANIX_VERSION_LINE, "Fly safe, pilot!",
};

const char* const shortcutLines[SHORTCUT_LINE_COUNT] = {"Ctrl+N: New Game", "Ctrl+A: About",
                                                         "Alt+Enter: full screen"};

// The size must be at least 1, since the first byte is written before any test.
void FormatAboutText(char* text, unsigned size, const char* extra) {
  unsigned n = 0;
  text[0] = 0;
  // Here n adds up the lengths wanted, so once a piece is cut n is at least size, and the tests on
  // n skip the pieces after it.
  for (const char* line : aboutLines)
    if (n < size) n += (unsigned)snprintf(text + n, size - n, "%s\n", line);
  // Seven digits with leading zeros: 12345 shows as 0012345. The step through uint32_t keeps a
  // negative value from widening to 64 bits where long has them.
  if (highScore != 0 && n < size)
    n += (unsigned)snprintf(text + n, size - n, "\nHigh Score: %7.7lu\n",
                            (unsigned long)(uint32_t)highScore);
  if (extra && n < size) snprintf(text + n, size - n, "\n%s", extra);
}
