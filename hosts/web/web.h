// What the page's platform and its entry share.
#pragma once

#include <stdint.h>

#include "display/platform.h"

GameWindow* WebWindow();

// The canvas's size in pixels: the framebuffer is made anew.
void ResizeWeb(int32_t width, int32_t height);

// What the page's events tell: keys as virtual-key codes, whether the page
// has the focus (the keys are let go when it loses it), and whether the tab
// is hidden (the game counts as minimised then, as behind the boss screen).
void SetWebKey(int virtualKey, int down);
// The code a key's key-down message has: the left and right Shift, Ctrl
// and Alt keys (160 to 165) send 16, 17 and 18, as on Windows.
int WebMessageKey(int virtualKey);
void SetWebFocus(int hasFocus);
void SetWebTabHidden(int hidden);

// The strip holds lineCells cells a line: lays out the row shown last
// again and returns the lines it needs. Its tiles are drawn anew at the
// next frame.
int LayOutWebStrip(int lineCells);

// Shows what the game drew since the last call.
void PresentWeb();

// The sound (sound.cpp): the mixer's effects made at start-up, and the
// tests' capture told of each timer's tick before it runs.
void StartWebSound();
void BeforeWebTimer(int id);

// What showing the frames costs, for tools/measure-web.js: counted only
// while asked for, the frames shown, the milliseconds in PresentWeb (with
// the page's putImageData calls in it), the rectangles shown and the pixels
// converted.
struct PresentCount {
  double frames, milliseconds, rects, pixels;
};
void CountPresents(int on);
const PresentCount* PresentsCounted();
