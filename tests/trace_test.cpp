// The simulator's trace against the C library's formatting: every number
// the hand-made formatter writes, at the boundaries of its digit groups and
// signs, in every field of a block, and a block longer than its buffer.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "hosts/headless/trace.h"
#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "world/object.h"
#include "world/play.h"

// Compares the trace writer's text with the same text made by snprintf, first for single numbers
// and then for whole blocks. One pair of helpers formats a number each way, another pair a block,
// and the tests assert that the two strings are equal. The block helpers read the game's globals,
// so a test starts a headless game, writes its chosen values into the state and the lists, and
// only then formats both ways.
static std::string FieldByPrintf(int64_t v) {
  char text[32];
  snprintf(text, sizeof text, " %lld", (long long)v);
  return text;
}

static std::string FieldByTrace(int64_t v) {
  char text[32];
  // FormatTraceField returns the position just past its last character, so the length comes from
  // the pointer difference and no terminating zero is needed.
  return std::string(text, (size_t)(FormatTraceField(text, v) - text));
}

// Around each power of ten up to 10^10, around the 32-bit limits, and the
// 64-bit ones, with both signs.
static std::vector<int64_t> BoundaryValues() {
  std::vector<int64_t> values = {INT64_MIN, INT64_MAX, INT64_MIN + 1};
  // Five neighbours of each power catch a change in digit count: around 1000 these are 998, 999,
  // 1000, 1001 and 1002.
  for (int64_t p = 1; p <= 10000000000; p *= 10)
    for (int64_t d = -2; d <= 2; d++) values.push_back(p + d);
  for (int64_t limit : {(int64_t)INT32_MAX, (int64_t)UINT32_MAX, (int64_t)1 << 31})
    for (int64_t d = -2; d <= 2; d++) values.push_back(limit + d);
  // The size is taken before the loop appends, so that the new negatives are not negated in turn.
  size_t n = values.size();
  // INT64_MIN has no positive counterpart in 64 bits, and negating it would overflow.
  for (size_t i = 0; i < n; i++)
    if (values[i] != INT64_MIN) values.push_back(-values[i]);
  return values;
}

TEST(TraceField, MatchesPrintfAtEveryBoundary) {
  for (int64_t v : BoundaryValues()) ASSERT_EQ(FieldByTrace(v), FieldByPrintf(v)) << v;
}

TEST(TraceField, MatchesPrintfOverASweepAndASample) {
  for (int64_t v = -1100000; v <= 1100000; v++) ASSERT_EQ(FieldByTrace(v), FieldByPrintf(v)) << v;
  uint32_t x = 12345;  // the rest of the 32-bit range, sampled
  for (int i = 0; i < 200000; i++) {
    x = x * 1664525u + 1013904223u;
    // The same 32 bits are tried as signed and then as unsigned: 4294967295 is first read as -1.
    ASSERT_EQ(FieldByTrace((int32_t)x), FieldByPrintf((int32_t)x)) << (int32_t)x;
    ASSERT_EQ(FieldByTrace(x), FieldByPrintf(x)) << x;
  }
}

// The block as the simulator's page describes it, made with printf.
static std::string BlockByPrintf(uint64_t k) {
  std::string block;
  char line[1024];
  snprintf(line, sizeof line,
           "frame %llu\nstate seed %u score %d high %d level %d enemies %d banner %d shields %d"
           " shieldTime %d bombs %d bombTime %d fireDelay %d lastLife %d field %d wrap %d"
           " prizeIn %d gunshipIn %d splitterIn %d chaserIn %d\n",
           (unsigned long long)k, randomSeed, score, highScore, level, enemyCount,
           bannerActive, shields, shieldTime, bombs, bombTime, fireDelay, lastLifeScore,
           fieldScale, wrapLimit, prizeCountdown, gunshipCountdown, splitterCountdown,
           chaserCountdown);
  block += line;
  // Appends one record's line to block, reusing the line buffer; the ship and the list records
  // share this layout.
  auto object = [&](const char* name, const GameObject* o) {
    snprintf(line, sizeof line, "%s %d %d %d %d %d %d %d %d %d %d %d\n", name, o->x, o->y,
             o->vx, o->vy, o->angle, o->spin, o->life, o->timer, o->mass, o->color,
             o->pointCount);
    block += line;
  };
  object("ship", ship);
  for (int i = FIRST_PLAY_LIST; i < LIST_COUNT; i++)
    for (const GameObject* o = gameLists[i].list->head; o; o = o->next)
      object(gameLists[i].name, o);
  snprintf(line, sizeof line, "free %d\n", CountRecords(&freeList));
  return block + line;
}

static std::string BlockByTrace(uint64_t k) {
  std::string block;
  char* text = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  WriteTraceBlock(f, k);
  // Closing the stream flushes it and makes text and size final, so they may be read only after
  // this. The buffer is then the caller's to free.
  fclose(f);
  block.assign(text, size);
  free(text);
  return block;
}

// Every field of the state line and of records on every list takes each
// 32-bit boundary value in turn.
TEST(TraceBlock, EveryFieldMatchesPrintf) {
  // The fields set below are 32 bits wide at most, so the larger boundary values are left out.
  std::vector<int32_t> values;
  for (int64_t v : BoundaryValues())
    if (v >= INT32_MIN && v <= INT32_MAX) values.push_back((int32_t)v);
  int32_t* state[] = {&score,        &highScore,        &level,          &enemyCount,
                      &bannerActive, &shields,          &shieldTime,     &bombs,
                      &bombTime,     &fireDelay,        &lastLifeScore,  &fieldScale,
                      &wrapLimit,    &prizeCountdown,   &gunshipCountdown, &splitterCountdown,
                      &chaserCountdown};
  for (size_t round = 0; round < values.size(); round++) {
    // The start comes before the assignments, since it would overwrite them, and it also refills
    // the free list for the next round.
    StartGameHeadless(1);
    randomSeed = (uint32_t)values[round];
    // Entry i is shifted by i, so neighbouring fields differ and a swapped pair would show. In
    // round 0 score gets values[0] and highScore values[1]; in round 1 score gets values[1]. Over
    // all the rounds each field meets each value.
    for (size_t i = 0; i < sizeof state / sizeof state[0]; i++)
      *state[i] = values[(round + i) % values.size()];
    for (int list = FIRST_PLAY_LIST; list < LIST_COUNT; list++) {
      for (int n = 0; n < 3; n++) {
        GameObject* o = PopFront(&freeList);
        ASSERT_NE(o, nullptr);
        int32_t* fields[] = {&o->x,    &o->y,    &o->vx,   &o->vy,  &o->angle,
                             &o->spin, &o->life, &o->timer, &o->mass};
        // Each record starts 7 values after the one before: in round 0, list 2 with n = 1 starts
        // at 49 and n = 2 at 56.
        size_t at = round + (size_t)(list * 3 + n) * 7;
        for (size_t f = 0; f < sizeof fields / sizeof fields[0]; f++)
          *fields[f] = values[(at + f) % values.size()];
        // The cast keeps the low 8 bits, so -1 becomes 255. Colours above 15 do no harm here, as
        // the records are only printed.
        o->color = (uint8_t)values[at % values.size()];
        o->pointCount = (uint8_t)values[(at + 1) % values.size()];
        PushFront(gameLists[list].list, o);
      }
    }
    // From round 5 on the frame number, 5000000035, no longer fits in 32 bits.
    uint64_t k = round * 1000000007ull;
    ASSERT_EQ(BlockByTrace(k), BlockByPrintf(k)) << "round " << round;
  }
}

// Lists that hold more lines than the trace's buffer: the block comes out
// whole, in several writes.
TEST(TraceBlock, LongerThanItsBufferIsWrittenWhole) {
  StartGameHeadless(1);
  static GameObject chain[2000];
  for (int i = 0; i < 2000; i++) {
    chain[i] = GameObject{};
    chain[i].x = INT32_MIN + i;
    chain[i].y = INT32_MAX - i;
    for (int32_t* f : {&chain[i].vx, &chain[i].vy, &chain[i].angle, &chain[i].spin,
                       &chain[i].life, &chain[i].timer, &chain[i].mass})
      *f = -1000000000 - i;
    chain[i].color = chain[i].pointCount = 255;
    chain[i].next = i + 1 < 2000 ? &chain[i + 1] : nullptr;
  }
  // The chain lies outside the pool, so the real list is kept and put back before the assertions,
  // where a failing ASSERT_GT would leave the test early.
  ObjectList saved = enemyShotList;
  enemyShotList.head = &chain[0];
  enemyShotList.tail = &chain[1999];
  std::string trace = BlockByTrace(5), expected = BlockByPrintf(5);
  enemyShotList = saved;
  // Guards the test's purpose: nearly every number is 10 or 11 characters long, so 2000 lines of
  // over 100 characters pass this size.
  ASSERT_GT(expected.size(), 200000u);
  EXPECT_EQ(trace, expected);
}
