// The page's entry: the functions page.js calls, which hand the page's
// keys, characters, commands and clock to the game's own handlers.
#include <emscripten.h>

#include "hosts/timers/timers.h"
#include "hosts/web/web.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "world/banner.h"
#include "world/play.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void korvanix_setting(int section, const char* name, const char* text,
                                           int isNumber, uint32_t number) {
  LoadWebSetting(section, name, text, isNumber, number);
}

// Start-up with the canvas's size: 1 when the game runs.
EMSCRIPTEN_KEEPALIVE int korvanix_start(int width, int height, double now) {
  SetTimerClock(now);
  ResizeWeb(width, height);
  return StartUpInWindow(WebWindow());
}

EMSCRIPTEN_KEEPALIVE void korvanix_resize(int width, int height) { ResizeWeb(width, height); }

// The timers due at now; returns the milliseconds to the next one.
EMSCRIPTEN_KEEPALIVE double korvanix_run(double now) {
  SetTimerClock(now);
  for (int id = TakeDueTimer(); id; id = TakeDueTimer()) OnTimer(mainWindow, (uint32_t)id);
  return TimeToNextTimer();
}

EMSCRIPTEN_KEEPALIVE int korvanix_key(int virtualKey, int down) {
  SetWebKey(virtualKey, down);
  return down ? OnKeyDown(mainWindow, (uint32_t)virtualKey) : 0;
}

EMSCRIPTEN_KEEPALIVE int korvanix_char(int code) { return OnChar(mainWindow, (uint32_t)code); }
EMSCRIPTEN_KEEPALIVE void korvanix_command(int id) { OnSystemCommand(mainWindow, (uint32_t)id); }
EMSCRIPTEN_KEEPALIVE void korvanix_focus(int hasFocus) { SetWebFocus(hasFocus); }
EMSCRIPTEN_KEEPALIVE void korvanix_minimized(int minimized) { SetWebMinimized(minimized); }
EMSCRIPTEN_KEEPALIVE void korvanix_open() { OnOpenRequest(); }
}
