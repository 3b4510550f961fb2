// The board's own rules without a server: HMAC-SHA256 against RFC 4231's
// vectors and the daily seed built on it, the names rule, the checks made
// on a recording's text before it is replayed, and the texts it answers.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "hosts/board/daily.h"
#include "hosts/board/text.h"
#include "hosts/board/verify.h"

// Checks the board's functions against fixed inputs and known answers: the keyed hash and the
// daily seed taken from it, the date and name rules, the escaping of text for pages and JSON, and
// the check of a recording's text. Hex and Unhex turn bytes into digits and back, so that digests
// and keys can be written as text. The tests share no state and may run in any order.
static std::string Hex(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; i++) out += std::string{digits[bytes[i] >> 4], digits[bytes[i] & 15]};
  return out;
}

// Reads the digits in pairs; an odd digit at the end is dropped.
static std::string Unhex(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out += (char)strtol(text.substr(i, 2).c_str(), nullptr, 16);
  return out;
}

TEST(BoardDaily, HmacSha256MatchesRfc4231) {
  struct Case { std::string key, data, mac; };
  const Case cases[] = {
    {std::string(20, '\x0b'), "Hi There",
     "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {"Jefe", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {std::string(20, '\xaa'), std::string(50, '\xdd'),
     "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
    {Unhex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
     "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
    {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Case& c : cases) {
    uint8_t mac[32];
    // The last key's 131 bytes exceed SHA-256's 64-byte block, so it takes the path that hashes
    // the key first; the other keys fit in a block.
    HmacSha256((const uint8_t*)c.key.data(), c.key.size(), c.data.data(), c.data.size(), mac);
    EXPECT_EQ(Hex(mac, 32), c.mac) << c.data;
  }
}

TEST(BoardDaily, SeedIsTheMacsFirstFourBytesBigEndian) {
  uint8_t secret[SECRET_SIZE];
  for (int i = 0; i < SECRET_SIZE; i++) secret[i] = (uint8_t)i;
  std::string message = "korvanix-daily 2025-03-01";
  uint8_t mac[32];
  HmacSha256(secret, SECRET_SIZE, message.data(), message.size(), mac);
  // The casts come before the shifts because a byte of 128 or more shifted by 24 would overflow an
  // int. Bytes 12 34 56 78 give 0x12345678.
  uint32_t expected = (uint32_t)mac[0] << 24 | (uint32_t)mac[1] << 16 | (uint32_t)mac[2] << 8 | mac[3];
  EXPECT_EQ(DailySeed(secret, "2025-03-01"), expected);
  EXPECT_NE(DailySeed(secret, "2025-03-01"), DailySeed(secret, "2025-03-02"));
  // Submitted within the first hour of the next day, a run still counts.
  time_t day2 = 1740873600;  // 2025-03-02 00:00:00 UTC
  uint32_t seed1 = DailySeed(secret, "2025-03-01");
  // At 3599 seconds past midnight the seed of the day before is still recognised; at 3600 the hour
  // is over, and the answer is an empty date.
  EXPECT_EQ(DailyOfSeed(secret, seed1, day2 + 3599), "2025-03-01");
  EXPECT_EQ(DailyOfSeed(secret, seed1, day2 + 3600), "");
  EXPECT_EQ(DailyOfSeed(secret, DailySeed(secret, "2025-03-02"), day2), "2025-03-02");
}

TEST(BoardDaily, DatesAndDigests) {
  EXPECT_EQ(UtcDate(1740873600), "2025-03-02");
  for (const char* good : {"2025-03-02", "2024-02-29", "1999-12-31"}) EXPECT_TRUE(ValidDate(good)) << good;
  // 2025 has no 29 February, unlike 2024; the others have a month out of range or the wrong shape.
  for (const char* bad : {"2025-02-29", "2025-13-01", "2025-3-02", "2025-03-02x", "", "2025/03/02", "2025-00-10"})
    EXPECT_FALSE(ValidDate(bad)) << bad;
  EXPECT_EQ(Sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(BoardText, NamesRule) {
  for (const char* good : {"a", "Ada", "x.y-z_1", "two words", "ABCDEFGHIJKLMNOP"})
    EXPECT_TRUE(ValidName(good)) << good;
  // Seventeen characters is one over the limit; a space may stand inside a name but not at either
  // end.
  for (const char* bad : {"", " a", "a ", "ABCDEFGHIJKLMNOPQ", "<b>", "a&b", "tab\there", "é", "a/b"})
    EXPECT_FALSE(ValidName(bad)) << bad;
  // The length is given so that the zero byte stays in the string; built from the literal alone it
  // would stop at "a", a valid name.
  EXPECT_FALSE(ValidName(std::string("a\0b", 3)));
}

TEST(BoardText, EscapesMarkupAndJson) {
  EXPECT_EQ(HtmlEscape("<script>\"'&"), "&lt;script&gt;&quot;&#39;&amp;");
  EXPECT_EQ(JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
  StoredRun run;
  run.id = 7, run.name = "Ada", run.score = 11250, run.level = 1, run.frames = 1330, run.seed = 7;
  EXPECT_EQ(RunJson(run), "{\"id\": \"7\", \"name\": \"Ada\", \"score\": 11250, \"level\": 1, "
                          "\"frames\": 1330, \"field_size\": 0, \"seed\": 7, \"daily\": null}");
  std::string page = BoardPage("2025-03-02", {}, {run});
  EXPECT_NE(page.find("/play/?replay=/api/runs/7/recording"), std::string::npos);
  EXPECT_NE(page.find("enctype=\"multipart/form-data\""), std::string::npos);
}

TEST(BoardVerify, TextCheckedBeforeReplay) {
  struct Case { std::string text; uint64_t maxFrames; const char* message; };
  const std::string head = "korvanix-recording 1\nseed 7\nhigh 0\n";
  const Case cases[] = {
    {head + "end 5\n", 10, nullptr},
    {head + "end 5\r\n", 10, nullptr},
    {head + "end 11\n", 10, "the recording ends at frame 11, beyond the limit of 10"},
    {head + "end 5", 10, "the recording is incomplete: it has no end line"},
    {head + "1 hold 32\n", 10, "the recording is incomplete: it has no end line"},
    {"", 10, "the recording is incomplete: it has no end line"},
    {head + "end 99999999999999999999\n", 10, "the recording is incomplete: it has no end line"},
    {head + "\x01" + "end 5\n", 10, "line 4: a byte 0x01, which is not text"},
    {head + "\xc3\xa9" + "end 5\n", 10, "line 4: a byte 0xC3, which is not text"},
    {head + std::string("\0", 1) + "end 5\n", 10, "line 4: a byte 0x00, which is not text"},
  };
  for (const Case& c : cases) {
    // Starts empty because a recording that passes must leave no message.
    char message[VERIFY_MESSAGE_SIZE] = "";
    int ok = PrecheckRecording(c.text.data(), c.text.size(), c.maxFrames, message, sizeof message);
    EXPECT_EQ(ok, c.message == nullptr) << c.text;
    EXPECT_STREQ(message, c.message ? c.message : "") << c.text;
  }
}
