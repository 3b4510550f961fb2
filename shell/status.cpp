// The status line pass of every frame tick: the extra-life test, the row of
// tile codes built from the game's counters (again only when one changed),
// and the cache that decides which tiles the platform copies into the
// caption bar.
#include "shell/status.h"

#include <string.h>

#include "player/collide.h"
#include "player/ship.h"
#include "world/object.h"
#include "world/play.h"

uint8_t statusCells[STATUS_CACHE_SIZE];
int32_t statusLength;

// The longest row the counters can make: a ten-digit level and score.
enum { LONGEST_ROW = 1 + 10 + 2 + 2 + 2 + 10 + 1 + 3 * COUNT_GROUP };

int PutCount(uint8_t* cells, uint8_t code, int32_t count) {
  if (count < 0) count = 0;
  if (count > COUNT_GROUP) {
    for (int i = 0; i < COUNT_GROUP - 1; i++) cells[i] = code;
    cells[COUNT_GROUP - 1] = TILE_MORE;
    return COUNT_GROUP;
  }
  for (int i = 0; i < COUNT_GROUP; i++) cells[i] = i < count ? code : (uint8_t)TILE_BLANK;
  return COUNT_GROUP;
}

// The decimal digits of value, zero-filled to at least minDigits, as digit
// tiles. Returns the number of cells written (at most 10).
static int PutDigits(uint8_t* cells, uint32_t value, int minDigits) {
  uint8_t reversed[10];
  int n = 0;
  do {
    reversed[n++] = (uint8_t)(value % 10);
    value /= 10;
  } while (value);
  while (n < minDigits) reversed[n++] = 0;
  for (int i = 0; i < n; i++) cells[i] = (uint8_t)(TILE_DIGIT_0 + reversed[n - 1 - i]);
  return n;
}

static uint8_t SizeSign(int32_t step) {
  if (step < 0) return TILE_MINUS;
  if (step > 0) return TILE_PLUS;
  return TILE_BLANK;
}

int BuildStatusCells(uint8_t* cells, int32_t level, int32_t fieldScale, int32_t score,
                     int32_t lives, int32_t shields, int32_t bombs) {
  uint8_t row[LONGEST_ROW];
  int n = 0;
  row[n++] = TILE_LEVEL;
  n += PutDigits(row + n, (uint32_t)level, 2);
  row[n++] = TILE_BLANK;
  row[n++] = TILE_SIZE;
  int32_t step = (DEFAULT_FIELD_SCALE - fieldScale) / FIELD_SCALE_STEP;
  row[n++] = SizeSign(step);
  // One digit: the field scale keeps the step within -8..8.
  uint32_t magnitude = step < 0 ? 0u - (uint32_t)step : (uint32_t)step;
  row[n++] = (uint8_t)(TILE_DIGIT_0 + magnitude % 10);
  row[n++] = TILE_BLANK;
  row[n++] = TILE_SCORE;
  n += PutDigits(row + n, (uint32_t)score, 7);
  row[n++] = TILE_BLANK;
  n += PutCount(row + n, TILE_HEART, lives);
  n += PutCount(row + n, TILE_SHIELD, shields);
  n += PutCount(row + n, TILE_BOMB, bombs);
  if (n > STATUS_CELL_LIMIT) n = STATUS_CELL_LIMIT;
  for (int i = 0; i < n; i++) cells[i] = row[i];
  return n;
}

// Marks the cells where a group begins: the level, size and score
// pictures, and each count group after the blank that ends the score.
static void MarkGroups(const uint8_t* cells, int length, uint8_t* begins) {
  int afterScore = 0, counts = -1;
  for (int i = 0; i < length; i++) {
    uint8_t c = cells[i];
    begins[i] = c == TILE_LEVEL || c == TILE_SIZE || c == TILE_SCORE;
    if (c == TILE_SCORE)
      afterScore = 1;
    else if (afterScore && counts < 0 && c == TILE_BLANK)
      counts = i + 1;
    if (counts >= 0 && i >= counts && (i - counts) % COUNT_GROUP == 0) begins[i] = 1;
  }
}

int LayOutStatusCells(const uint8_t* cells, int length, int lineCells, uint8_t* line,
                      uint8_t* column) {
  uint8_t begins[STATUS_CACHE_SIZE];
  if (length > STATUS_CACHE_SIZE) length = STATUS_CACHE_SIZE;
  if (lineCells < 1) lineCells = 1;
  MarkGroups(cells, length, begins);
  int lines = length > 0, at = 0;
  for (int i = 0; i < length; i++) {
    if (begins[i] && at > 0 && length > lineCells) {
      int group = 1;
      while (i + group < length && !begins[i + group]) group++;
      if (at + group > lineCells) lines++, at = 0;
    }
    if (at == lineCells) lines++, at = 0;  // a group wider than a line
    line[i] = (uint8_t)(lines - 1);
    column[i] = (uint8_t)at++;
  }
  return lines;
}

// The cache holds at most STATUS_CACHE_SIZE cells, whatever it is told.
static int CacheBound(int32_t n) {
  if (n < 0) return 0;
  return n > STATUS_CACHE_SIZE ? STATUS_CACHE_SIZE : (int)n;
}

int UpdateStatusCache(const uint8_t* cells, int length, StatusTile* copies) {
  length = CacheBound(length);
  int drawn = CacheBound(statusLength);
  // Most frames show the row of the frame before: nothing to copy.
  if (length == drawn && memcmp(statusCells, cells, (size_t)length) == 0) {
    statusLength = length;
    return 0;
  }
  int count = 0;
  for (int i = 0; i < length; i++) {
    if (statusCells[i] == cells[i]) continue;
    statusCells[i] = cells[i];
    copies[count++] = {(uint8_t)i, cells[i]};
  }
  // Cells of a longer row drawn last time are blanked.
  for (int i = length; i < drawn; i++) {
    if (statusCells[i] == TILE_BLANK) continue;
    statusCells[i] = TILE_BLANK;
    copies[count++] = {(uint8_t)i, (uint8_t)TILE_BLANK};
  }
  statusLength = length;
  return count;
}

void InvalidateStatusLine() {
  for (int i = 0; i < CacheBound(statusLength); i++) statusCells[i] = 0;
}

// The lives are the magnitude of the ship's life.
static int32_t ShipLives() {
  if (!ship) return 0;
  int32_t life = ship->life;
  if (life == INT32_MIN) return INT32_MAX;
  return life < 0 ? -life : life;
}

void DrawStatusLine(GameWindow* window) { UpdateStatusLine(window, WindowIsMinimized(window)); }

// The row last built and the counters it was built from: the counters
// seldom change from one frame to the next, and the row is made again only
// when one has. It depends on nothing else, so it needs no saving with the
// game.
struct BuiltRow {
  int made;
  int32_t level, fieldScale, score, lives, shields, bombs;
  int length;
  uint8_t cells[STATUS_CELL_LIMIT];
};
static BuiltRow builtRow;

static const BuiltRow& RowOfNow() {
  int32_t lives = ShipLives();
  BuiltRow& r = builtRow;
  if (!r.made || r.level != level || r.fieldScale != fieldScale || r.score != score ||
      r.lives != lives || r.shields != shields || r.bombs != bombs) {
    r.length = BuildStatusCells(r.cells, level, fieldScale, score, lives, shields, bombs);
    r.made = 1;
    r.level = level;
    r.fieldScale = fieldScale;
    r.score = score;
    r.lives = lives;
    r.shields = shields;
    r.bombs = bombs;
  }
  return r;
}

void UpdateStatusLine(GameWindow* window, int minimized) {
  if (minimized) return;
  TestExtraLife();
  const BuiltRow& row = RowOfNow();
  StatusTile copies[STATUS_CACHE_SIZE];
  int count = UpdateStatusCache(row.cells, row.length, copies);
  DrawStatusTiles(window, copies, count);
}
