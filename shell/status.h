// The status line of the caption bar: the row of 16 x 16 tiles that shows
// the level, the field size, the score, the lives, the shields and the
// smartbombs, and the cache of what each cell showed last time, so that a
// frame copies only the tiles that changed.
#pragma once

#include <stdint.h>

#include "display/platform.h"

// Tile codes: each is also the number of its bitmap resource.
enum {
  TILE_BLANK = 50,
  TILE_BOMB = 51,
  TILE_LEVEL = 52,
  TILE_HEART = 53,
  TILE_DIGIT_0 = 54,  // digit d is TILE_DIGIT_0 + d
  TILE_MORE = 64,     // a count of more than five
  TILE_SCORE = 65,
  TILE_SHIELD = 66,
  TILE_SIZE = 67,
  TILE_MINUS = 68,
  TILE_PLUS = 69,
};

// The longest row ever drawn, and the size of the cache.
enum { STATUS_CELL_LIMIT = 40, STATUS_CACHE_SIZE = 64, COUNT_GROUP = 5 };

extern uint8_t statusCells[STATUS_CACHE_SIZE];  // code drawn last in each cell; 0 = redraw
extern int32_t statusLength;                    // cells drawn last time

// One five-cell count group: the code count times and blanks after it, or
// four codes and the "more" tile for a count above five. A negative count
// shows as none. Returns 5.
int PutCount(uint8_t* cells, uint8_t code, int32_t count);

// The row for the given state into cells (room for STATUS_CELL_LIMIT):
// LEVEL, the level as "%2.2u", blank, SIZE, the size sign and digit, blank,
// SCORE, the score as "%7.7lu", blank, and the lives, shields and bombs
// groups. Returns the number of cells, at most STATUS_CELL_LIMIT: a row
// that would be longer is cut there.
int BuildStatusCells(uint8_t* cells, int32_t level, int32_t fieldScale, int32_t score,
                     int32_t lives, int32_t shields, int32_t bombs);

// Where a strip that lays out the row itself (the Linux program's, the
// page's; the Windows caption clips it) shows each cell of the row of
// length cells when a line holds lineCells of them: the whole row on one
// line when it fits; otherwise group by group (the level, the size, the
// score, the lives, the shields, the bombs), each group where the line it
// would begin has room for it all, or on a line of its own. Fills line and
// column for each cell (room for length); returns the number of lines.
int LayOutStatusCells(const uint8_t* cells, int length, int lineCells, uint8_t* line,
                      uint8_t* column);

// Brings the cache up to the new row: lists in copies (room for
// STATUS_CACHE_SIZE) every cell whose code changed and every cell of the
// old row beyond the new length that is not blank yet (to be blanked), in
// cell order, and records the new row. Returns the number of copies.
int UpdateStatusCache(const uint8_t* cells, int length, StatusTile* copies);

// The status-line pass at the start of every frame tick, unless the window
// is minimised: the extra-life test for points, then the tiles that
// changed go to the host.
void DrawStatusLine(GameWindow* window);
// The same with the minimised state already known.
void UpdateStatusLine(GameWindow* window, int minimized);

// Makes the next status line copy every cell again (after a frame paint
// has covered them).
void InvalidateStatusLine();
