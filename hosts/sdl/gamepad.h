// The Linux program's game controllers, as the bound keys of the controls
// they hold.
#pragma once

#include <SDL.h>

// A controller plugged in (by device index) or pulled out (by instance).
void OpenGamepad(int deviceIndex);
void CloseGamepad(SDL_JoystickID id);

// Whether a controller holds a control bound to this virtual-key code.
int GamepadHoldsKey(int virtualKey);
