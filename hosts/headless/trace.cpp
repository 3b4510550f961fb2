// The simulator's trace block: the frame's state line, one line per record
// in play and the free count, formatted by hand into one buffer and written
// with one fwrite. A long run traces every frame, so a field is made from
// tables the compiler fills: a number below 10000 in magnitude (most fields)
// is one copy of a word, a larger one its thousands so, then three digits.
#include "hosts/headless/trace.h"

#include <string.h>

#include "opponents/chasers.h"
#include "opponents/gunships.h"
#include "opponents/prizes.h"
#include "opponents/splitters.h"
#include "player/ship.h"
#include "effects/banner.h"
#include "world/object.h"
#include "world/play.h"

// smallFields[v + 9999] is the field " v" for -9999 <= v <= 9999 as the
// bytes of a word in memory order, its length in the top byte;
// threeDigits[v] is v below 1000 as three digits with leading zeros. A copy
// stores a whole entry: the characters past the text are overwritten by
// what follows.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the trace's field table is laid out for little-endian machines"
#endif
enum {
  SMALL_LIMIT = 10000,
  SMALL_ZERO = SMALL_LIMIT - 1,  // the entry of 0
  SMALL_FIELDS = 2 * SMALL_LIMIT - 1,
  THOUSANDS_LIMIT = SMALL_LIMIT * 1000
};
struct FieldTables {
  uint64_t smallFields[SMALL_FIELDS];
  char threeDigits[1000][4];
};

static constexpr FieldTables MakeFieldTables() {
  FieldTables t = {};
  for (int i = 0; i < SMALL_FIELDS; i++) {
    int v = i - SMALL_ZERO, m = v < 0 ? -v : v, n = 0;
    char text[8] = {' '};
    n = 1;
    if (v < 0) text[n++] = '-';
    for (int unit = 1000; unit > 1; unit /= 10)
      if (m >= unit) text[n++] = (char)('0' + m / unit % 10);
    text[n++] = (char)('0' + m % 10);
    uint64_t word = (uint64_t)n << 56;
    for (int c = 0; c < n; c++) word |= (uint64_t)(uint8_t)text[c] << (8 * c);
    t.smallFields[i] = word;
  }
  for (int v = 0; v < 1000; v++) {
    t.threeDigits[v][0] = (char)('0' + v / 100);
    t.threeDigits[v][1] = (char)('0' + v / 10 % 10);
    t.threeDigits[v][2] = (char)('0' + v % 10);
  }
  return t;
}
static constexpr FieldTables tables = MakeFieldTables();

// The field of the table's entry i (v + SMALL_ZERO).
static inline char* PutSmallField(char* p, uint32_t i) {
  uint64_t word = tables.smallFields[i];
  memcpy(p, &word, sizeof word);
  return p + (word >> 56);
}

static inline char* PutThreeDigits(char* p, uint32_t v) {
  memcpy(p, tables.threeDigits[v], 4);
  return p + 3;
}

// The leading group of a field: " g" or " -g", g below SMALL_LIMIT.
static inline char* PutLeadingGroup(char* p, int negative, uint32_t g) {
  return PutSmallField(p, negative ? SMALL_ZERO - g : SMALL_ZERO + g);
}

// The field of a magnitude of THOUSANDS_LIMIT or more (so its millions are
// below SMALL_LIMIT), with its sign.
static char* PutMillionsField(char* p, int negative, uint32_t m) {
  p = PutLeadingGroup(p, negative, m / 1000000);
  p = PutThreeDigits(p, m / 1000 % 1000);
  return PutThreeDigits(p, m % 1000);
}

// The field of v, SMALL_LIMIT <= |v| < THOUSANDS_LIMIT: its thousands with
// the sign, then three digits. Worked out without a branch on the sign,
// which is as likely either way for a position.
static inline char* PutThousandsField(char* p, int32_t v) {
  uint32_t sign = (uint32_t)(v >> 31), m = ((uint32_t)v ^ sign) - sign;
  uint32_t thousands = m / 1000;
  p = PutSmallField(p, SMALL_ZERO + ((thousands ^ sign) - sign));
  return PutThreeDigits(p, m - thousands * 1000);
}

// " v": the blank before a field and its number.
static inline char* PutSigned(char* p, int32_t v) {
  if ((uint32_t)v + SMALL_ZERO < SMALL_FIELDS) return PutSmallField(p, (uint32_t)v + SMALL_ZERO);
  if ((uint32_t)v + (THOUSANDS_LIMIT - 1) < 2u * THOUSANDS_LIMIT - 1)
    return PutThousandsField(p, v);
  return PutMillionsField(p, v < 0, v < 0 ? 0u - (uint32_t)v : (uint32_t)v);
}

static inline char* PutUnsigned(char* p, uint32_t v) {
  if (v < SMALL_LIMIT) return PutSmallField(p, v + SMALL_ZERO);
  if (v < THOUSANDS_LIMIT) return PutThousandsField(p, (int32_t)v);
  return PutMillionsField(p, 0, v);
}

char* FormatTraceField(char* p, int64_t value) {
  uint64_t m = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
  if (m <= UINT32_MAX) {
    if (m < SMALL_LIMIT) return PutLeadingGroup(p, value < 0, (uint32_t)m);
    if (m < THOUSANDS_LIMIT) return PutThousandsField(p, (int32_t)value);
    return PutMillionsField(p, value < 0, (uint32_t)m);
  }
  char digits[20];
  int n = 0;
  do {
    digits[n++] = (char)('0' + m % 10);
    m /= 10;
  } while (m);
  *p++ = ' ';
  if (value < 0) *p++ = '-';
  while (n) *p++ = digits[--n];
  return p;
}

// Copies a word whose length the compiler knows.
static inline char* PutText(char* p, const char* text) {
  size_t n = strlen(text);
  memcpy(p, text, n);
  return p + n;
}

// A list's name padded to a fixed size, for one copy a line.
enum { NAME_ROOM = 16 };
struct LineName {
  char text[NAME_ROOM];
  size_t length;
};

static LineName MakeLineName(const char* name) {
  LineName n = {};
  n.length = strlen(name);
  if (n.length > NAME_ROOM) n.length = NAME_ROOM;
  memcpy(n.text, name, n.length);
  return n;
}

// The names of gameLists, made at the first block.
static const LineName* ListNames() {
  static LineName names[LIST_COUNT];
  static int made;
  if (!made) {
    for (int i = 0; i < LIST_COUNT; i++) names[i] = MakeLineName(gameLists[i].name);
    made = 1;
  }
  return names;
}

// One record's line: its list's name, then its fields.
static inline char* PutObject(char* p, const LineName& name, const GameObject* o) {
  memcpy(p, name.text, NAME_ROOM);
  p += name.length;
  p = PutSigned(p, o->x);
  p = PutSigned(p, o->y);
  p = PutSigned(p, o->vx);
  p = PutSigned(p, o->vy);
  p = PutSigned(p, o->angle);
  p = PutSigned(p, o->spin);
  p = PutSigned(p, o->life);
  p = PutSigned(p, o->timer);
  p = PutSigned(p, o->mass);
  p = PutSmallField(p, o->color + SMALL_ZERO);
  p = PutSmallField(p, o->pointCount + SMALL_ZERO);
  *p++ = '\n';
  return p;
}

// A block is at most a state line and one line per record, each well below
// LINE_ROOM characters; a longer one (lists that no longer hold each record
// once) is written in several parts.
enum { LINE_ROOM = 256 };
static char traceBuffer[(POOL_SIZE + 8) * LINE_ROOM];
static char* const traceRoomEnd = traceBuffer + sizeof traceBuffer - LINE_ROOM;

static char* PutStateLine(char* p) {
  p = PutText(p, "state seed");
  p = PutUnsigned(p, randomSeed);
  p = PutSigned(PutText(p, " score"), score);
  p = PutSigned(PutText(p, " high"), highScore);
  p = PutSigned(PutText(p, " level"), level);
  p = PutSigned(PutText(p, " enemies"), enemyCount);
  p = PutSigned(PutText(p, " banner"), bannerActive);
  p = PutSigned(PutText(p, " shields"), shields);
  p = PutSigned(PutText(p, " shieldTime"), shieldTime);
  p = PutSigned(PutText(p, " bombs"), bombs);
  p = PutSigned(PutText(p, " bombTime"), bombTime);
  p = PutSigned(PutText(p, " fireDelay"), fireDelay);
  p = PutSigned(PutText(p, " lastLife"), lastLifeScore);
  p = PutSigned(PutText(p, " field"), fieldScale);
  p = PutSigned(PutText(p, " wrap"), wrapLimit);
  p = PutSigned(PutText(p, " prizeIn"), prizeCountdown);
  p = PutSigned(PutText(p, " gunshipIn"), gunshipCountdown);
  p = PutSigned(PutText(p, " splitterIn"), splitterCountdown);
  p = PutSigned(PutText(p, " chaserIn"), chaserCountdown);
  *p++ = '\n';
  return p;
}

void WriteTraceBlock(FILE* out, uint64_t k) {
  char* p = FormatTraceField(PutText(traceBuffer, "frame"), (int64_t)k);
  *p++ = '\n';
  p = PutStateLine(p);
  p = PutObject(p, MakeLineName("ship"), ship);
  const LineName* names = ListNames();
  for (int i = FIRST_PLAY_LIST; i < LIST_COUNT; i++) {
    const LineName& name = names[i];
    for (const GameObject* o = gameLists[i].list->head; o; o = o->next) {
      if (p > traceRoomEnd) {
        fwrite(traceBuffer, 1, (size_t)(p - traceBuffer), out);
        p = traceBuffer;
      }
      p = PutObject(p, name, o);
    }
  }
  p = PutSigned(PutText(p, "free"), CountRecords(&freeList));
  *p++ = '\n';
  fwrite(traceBuffer, 1, (size_t)(p - traceBuffer), out);
}
