// The controls held by the page's touch controls and game controllers, as
// page.js sets them, one bit each in the order of the game's controls
// (whose names it asks for): each counts as its control's bound key held,
// as the Linux program's pads do.
#include "hosts/web/held_controls.h"

#include <emscripten.h>

#include "player/ship.h"

static uint32_t heldByPage;

int ControlsHoldKey(int virtualKey) {
  for (int i = 0; i < CONTROL_COUNT; i++)
    if ((heldByPage >> i) & 1u && *controlBindings[i].key == virtualKey) return 1;
  return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int korvanix_control_count() { return CONTROL_COUNT; }

// The setting's name of control i ("Shield", "Clockwise", ...): its bit is 1 << i.
EMSCRIPTEN_KEEPALIVE const char* korvanix_control_name(int i) {
  return i >= 0 && i < CONTROL_COUNT ? controlBindings[i].setting : "";
}

EMSCRIPTEN_KEEPALIVE void korvanix_hold(uint32_t controls) { heldByPage = controls; }
}
