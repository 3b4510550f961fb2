// The virtual-key codes the game and its hosts name, as Windows numbers its
// keys: the codes every host hands the game for its keys, and that the
// bindings in the settings hold. Letters and digits are their characters'
// codes.
#pragma once

enum VirtualKey {
  KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_RETURN = 13, KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_ALT = 18,
  KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
  KEY_S = 83, KEY_F1 = 112, KEY_F10 = 121, KEY_F12 = 123, KEY_F13 = 124, KEY_F24 = 135,
  KEY_LEFT_SHIFT = 160, KEY_RIGHT_SHIFT = 161, KEY_LEFT_CONTROL = 162, KEY_RIGHT_CONTROL = 163,
  KEY_LEFT_ALT = 164, KEY_RIGHT_ALT = 165
};
