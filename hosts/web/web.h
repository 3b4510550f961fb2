// What the page's platform and its entry share.
#pragma once

#include <stdint.h>

#include "display/platform.h"

GameWindow* WebWindow();
void ResizeWeb(int32_t width, int32_t height);
void SetWebKey(int virtualKey, int down);
void SetWebFocus(int hasFocus);
void SetWebMinimized(int minimized);
void LoadWebSetting(int section, const char* name, const char* text, int isNumber,
                    uint32_t number);
