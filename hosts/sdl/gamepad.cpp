// Game controllers: the stick or the d-pad turns the ship, the buttons
// thrust, reverse, fire, raise the shield and set off a smartbomb. A held
// button counts as its control's bound key held, so the frame's controls,
// and a recording, see the key.
#include "hosts/sdl/gamepad.h"

#include "player/ship.h"

enum { MAX_PADS = 4, DEAD_ZONE = 12000 };

static SDL_GameController* pads[MAX_PADS];

void OpenGamepad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  for (SDL_GameController*& pad : pads) {
    if (pad) continue;
    pad = SDL_GameControllerOpen(deviceIndex);
    return;
  }
}

void CloseGamepad(SDL_JoystickID id) {
  for (SDL_GameController*& pad : pads) {
    if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != id) continue;
    SDL_GameControllerClose(pad);
    pad = nullptr;
  }
}

static int Button(SDL_GameController* pad, SDL_GameControllerButton b) {
  return SDL_GameControllerGetButton(pad, b) != 0;
}

static int Axis(SDL_GameController* pad, SDL_GameControllerAxis a, int sign) {
  int v = SDL_GameControllerGetAxis(pad, a);
  return sign < 0 ? v < -DEAD_ZONE : v > DEAD_ZONE;
}

// The controls one pad holds, one bit each in the order of the controls.
static uint32_t Holds(SDL_GameController* pad) {
  uint32_t held = 0;
  if (Button(pad, SDL_CONTROLLER_BUTTON_B) || Button(pad, SDL_CONTROLLER_BUTTON_LEFTSTICK))
    held |= CONTROL_SHIELD;
  if (Button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -1))
    held |= CONTROL_CLOCKWISE;  // the Left arrow's control: the nose turns left
  if (Button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, 1))
    held |= CONTROL_CTR_CLOCKWISE;
  if (Button(pad, SDL_CONTROLLER_BUTTON_X) || Button(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) ||
      Button(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) || Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, -1) ||
      Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1))
    held |= CONTROL_THRUST;
  if (Button(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || Button(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
      Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, 1) || Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1))
    held |= CONTROL_REV_THRUST;
  if (Button(pad, SDL_CONTROLLER_BUTTON_A)) held |= CONTROL_FIRE;
  if (Button(pad, SDL_CONTROLLER_BUTTON_Y)) held |= CONTROL_BOMB;
  return held;
}

int GamepadHoldsKey(int virtualKey) {
  uint32_t held = 0;
  for (SDL_GameController* pad : pads)
    if (pad) held |= Holds(pad);
  for (int i = 0; i < CONTROL_COUNT; i++)
    if ((held >> i) & 1u && *controlBindings[i].key == virtualKey) return 1;
  return 0;
}
