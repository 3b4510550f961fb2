// The controls the page's touch controls and game controllers hold: each
// counts as its control's bound key held, so the frame's controls, and a
// recording, see the key.
#pragma once

// Whether a held control is bound to this key.
int ControlsHoldKey(int virtualKey);
