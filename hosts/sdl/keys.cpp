// The table of keys and their virtual-key codes: a key of a pair (the two
// Shift, Ctrl and Alt keys) has its own code too, as on Windows.
#include "hosts/sdl/keys.h"

// Translates between SDL scancodes and virtual-key codes by scanning one constant table from the
// top. Going from scancode to code, the first matching row wins, so row order matters; going from
// code to keyboard state, the row's one or two scancodes index the state array. Both lookups
// answer 0 for a key or code without a row.
#define KEY(vk, a) {vk, SDL_SCANCODE_##a, SDL_SCANCODE_UNKNOWN}
#define PAIR(vk, a, b) {vk, SDL_SCANCODE_##a, SDL_SCANCODE_##b}

// Rows 160 to 165 list the Shift, Ctrl and Alt keys a second time, one side each: asking whether
// 161 is down tests the right Shift alone, while 16 accepts either.
const KeyName keyNames[] = {
    KEY(8, BACKSPACE), KEY(9, TAB), KEY(13, RETURN), PAIR(16, LSHIFT, RSHIFT),
    PAIR(17, LCTRL, RCTRL), PAIR(18, LALT, RALT), KEY(19, PAUSE), KEY(20, CAPSLOCK),
    KEY(27, ESCAPE), KEY(32, SPACE), KEY(33, PAGEUP), KEY(34, PAGEDOWN), KEY(35, END),
    KEY(36, HOME), KEY(37, LEFT), KEY(38, UP), KEY(39, RIGHT), KEY(40, DOWN),
    KEY(44, PRINTSCREEN), KEY(45, INSERT), KEY(46, DELETE),
    KEY(48, 0), KEY(49, 1), KEY(50, 2), KEY(51, 3), KEY(52, 4), KEY(53, 5), KEY(54, 6),
    KEY(55, 7), KEY(56, 8), KEY(57, 9),
    KEY(65, A), KEY(66, B), KEY(67, C), KEY(68, D), KEY(69, E), KEY(70, F), KEY(71, G),
    KEY(72, H), KEY(73, I), KEY(74, J), KEY(75, K), KEY(76, L), KEY(77, M), KEY(78, N),
    KEY(79, O), KEY(80, P), KEY(81, Q), KEY(82, R), KEY(83, S), KEY(84, T), KEY(85, U),
    KEY(86, V), KEY(87, W), KEY(88, X), KEY(89, Y), KEY(90, Z),
    KEY(91, LGUI), KEY(92, RGUI), KEY(93, APPLICATION),
    KEY(96, KP_0), KEY(97, KP_1), KEY(98, KP_2), KEY(99, KP_3), KEY(100, KP_4),
    KEY(101, KP_5), KEY(102, KP_6), KEY(103, KP_7), KEY(104, KP_8), KEY(105, KP_9),
    KEY(106, KP_MULTIPLY), KEY(107, KP_PLUS), KEY(109, KP_MINUS), KEY(110, KP_PERIOD),
    KEY(111, KP_DIVIDE),
    KEY(112, F1), KEY(113, F2), KEY(114, F3), KEY(115, F4), KEY(116, F5), KEY(117, F6),
    KEY(118, F7), KEY(119, F8), KEY(120, F9), KEY(121, F10), KEY(122, F11), KEY(123, F12),
    KEY(124, F13), KEY(125, F14), KEY(126, F15), KEY(127, F16), KEY(128, F17), KEY(129, F18),
    KEY(130, F19), KEY(131, F20), KEY(132, F21), KEY(133, F22), KEY(134, F23), KEY(135, F24),
    KEY(144, NUMLOCKCLEAR), KEY(145, SCROLLLOCK),
    KEY(160, LSHIFT), KEY(161, RSHIFT), KEY(162, LCTRL), KEY(163, RCTRL), KEY(164, LALT),
    KEY(165, RALT),
    KEY(186, SEMICOLON), KEY(187, EQUALS), KEY(188, COMMA), KEY(189, MINUS), KEY(190, PERIOD),
    KEY(191, SLASH), KEY(192, GRAVE), KEY(219, LEFTBRACKET), KEY(220, BACKSLASH),
    KEY(221, RIGHTBRACKET), KEY(222, APOSTROPHE), KEY(226, NONUSBACKSLASH),
};
// Counted here because the header declares the array without a size, so sizeof cannot be applied
// to it elsewhere.
const int keyNameCount = sizeof keyNames / sizeof keyNames[0];

// The generic codes come first in the table, so a Shift key is 16 as on
// Windows, not 160.
int VirtualKeyOf(SDL_Scancode scancode) {
  // Single-key rows hold UNKNOWN as their second key; without this test an unknown scancode would
  // match the Backspace row and return 8.
  if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
  for (const KeyName& k : keyNames)
    if (k.first == scancode || k.second == scancode) return k.virtualKey;
  // Keypad Enter, for one, has no row and ends here.
  return 0;
}

int VirtualKeyIsDown(const Uint8* state, int virtualKey) {
  for (const KeyName& k : keyNames) {
    if (k.virtualKey != virtualKey) continue;
    // Each code has one row, so this answer is final; the UNKNOWN test keeps a single key's filler
    // from being looked up as a key.
    return state[k.first] || (k.second != SDL_SCANCODE_UNKNOWN && state[k.second]);
  }
  return 0;
}
