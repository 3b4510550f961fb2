// The rule that makes a text setting safe to use after the raw bytes of a
// stored value have been read into the 32-byte buffer: shared by the
// registry store and the headless store, so both read alike.
#pragma once

#include <stdint.h>
#include <string.h>

#include "display/platform.h"

// length bytes of the value are in the buffer. Returns 1 when the buffer now
// holds a terminated text, 0 when the value has no room for its end (it
// counts as too long). A value with no data keeps the caller's first byte.
inline int TerminateSettingText(char* buffer, uint32_t length) {
  if (length > SETTING_TEXT_SIZE) return 0;
  if (memchr(buffer, 0, length)) return 1;
  if (length == SETTING_TEXT_SIZE) return 0;
  buffer[length == 0 ? 1 : length] = 0;
  return 1;
}
