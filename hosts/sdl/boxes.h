// The Linux program's boxes: the notices, the About box and the help
// texts, each drawn by the program in a window of its own while the loop
// runs on (the game never waits), as a modal box's loop does on Windows.
#pragma once

#include <SDL.h>

// Whether the event belongs to a box, or is input that an open box keeps
// from the windows below it (the game's, a box behind the one on top), as
// a modal box disables its owner. 1 when the event is taken.
int BoxTakesEvent(const SDL_Event& e);

// The words of a box as it is laid out: each of its lines, wrapped at
// word boundaries to width pixels in font. Returns the number of lines
// (at most room); starts[i] and lengths[i] give each in text, without the
// line break or the spaces it was broken at.
struct _TTF_Font;
int WrapText(_TTF_Font* font, const char* text, int width, int room, int* starts, int* lengths);

// The fonts the boxes are written in, at a size in pixels: the words
// (DejaVu Sans) and the help texts (DejaVu Sans Mono, every character one
// width, so that their columns line up). None when no file of it opens.
_TTF_Font* OpenBoxFont(int fixedWidth, int pixels);
