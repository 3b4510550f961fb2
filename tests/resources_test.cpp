// The picture files the resource script names: each one where the script
// says, in the size and colour depth the game expects of it.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

// Follows each picture from its line in the resource script to the bytes on disk. ScriptFile turns
// an id and kind into a file name, and ReadBitmap checks that file's headers and fills a Bitmap,
// which Pixel4 then samples. The icon test reads its fields straight from the bytes with Little. A
// missing entry or malformed bitmap ends the running test, so later steps work on checked data.
static const std::string resources = std::string(KORVANIX_SOURCE_DIR) + "/resources/";

static std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  // A file that cannot be opened gives the same empty result as an empty one; the callers' size
  // and name checks turn that into a failure.
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  fclose(file);
  return bytes;
}

// Reads a little-endian number from its highest byte down, so bytes 36 03 (hex) give 0x0336. The
// caller makes sure that at + bytes lies within b.
static uint32_t Little(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | b[at + i];
  return v;
}

// The file the resource script gives for "<id> <kind> "<file>"", or "".
static std::string ScriptFile(int id, const char* kind) {
  std::vector<uint8_t> script = ReadFile(resources + "korvanix.rc");
  std::string text(script.begin(), script.end());
  std::string prefix = std::to_string(id) + " " + kind + " \"";
  size_t at = 0;
  while ((at = text.find(prefix, at)) != std::string::npos) {
    // The match must begin a line, or a search for id 50 would also stop at "150 BITMAP".
    if (at == 0 || text[at - 1] == '\n') {
      size_t start = at + prefix.size();
      return text.substr(start, text.find('"', start) - start);
    }
    at++;
  }
  return "";
}

struct Bitmap {
  int32_t width, height;
  int bits;
  std::vector<uint8_t> bytes;
  uint32_t pixels, table;  // offsets of the pixels and the colour table
};

// Checks the headers of an uncompressed bitmap file and its length.
static ::testing::AssertionResult ReadBitmap(const std::string& name, Bitmap* bmp) {
  bmp->bytes = ReadFile(resources + name);
  const std::vector<uint8_t>& b = bmp->bytes;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
    return ::testing::AssertionFailure() << name << " is not a bitmap file";
  // The length stored in the header must match the bytes read, which catches a truncated file.
  if (Little(b, 2, 4) != b.size()) return ::testing::AssertionFailure() << name << ": length";
  // A 40-byte info header, one plane and compression 0: the row arithmetic below holds only for
  // uncompressed pixels.
  if (Little(b, 14, 4) != 40 || Little(b, 26, 2) != 1 || Little(b, 30, 4) != 0)
    return ::testing::AssertionFailure() << name << ": not a plain uncompressed bitmap";
  bmp->width = (int32_t)Little(b, 18, 4);
  bmp->height = (int32_t)Little(b, 22, 4);
  bmp->bits = (int)Little(b, 28, 2);
  uint32_t used = Little(b, 46, 4);
  // A count of 0 stands for the full table, 16 colours at 4 bits.
  uint32_t colors = used ? used : 1u << bmp->bits;
  bmp->table = 54;
  bmp->pixels = Little(b, 10, 4);
  // Rows are padded to whole 4-byte units: 54 pixels of 8 bits are 432 bits, which round up to 56
  // bytes.
  uint32_t row = ((uint32_t)(bmp->width * bmp->bits) + 31) / 32 * 4;
  // The table must follow the 54 header bytes and the pixels must follow the table and end the
  // file. A 16 x 16 tile with a full table has pixels at 54 + 64 = 118 and is 118 + 8 * 16 = 246
  // bytes long.
  if (colors > (1u << bmp->bits) || bmp->pixels != 54 + 4 * colors ||
      bmp->pixels + row * (uint32_t)bmp->height != b.size())
    return ::testing::AssertionFailure() << name << ": colour table or pixel data out of place";
  return ::testing::AssertionSuccess();
}

// The colour of a pixel (x, y from the top left) of a 4-bit bitmap.
static uint32_t Pixel4(const Bitmap& bmp, int x, int y) {
  uint32_t row = ((uint32_t)bmp.width * 4 + 31) / 32 * 4;
  // Rows are stored bottom up, so y = 0 is the last row of the file; each byte holds two pixels.
  uint8_t byte = bmp.bytes[bmp.pixels + row * (uint32_t)(bmp.height - 1 - y) + x / 2];
  // The left pixel of a pair is in the high four bits.
  int index = x % 2 ? byte & 15 : byte >> 4;
  size_t at = bmp.table + 4 * (size_t)index;
  // A table entry is stored blue, green, red, unused; the result is 0xRRGGBB.
  return (uint32_t)bmp.bytes[at + 2] << 16 | bmp.bytes[at + 1] << 8 | bmp.bytes[at];
}

TEST(Resources, TilesAreSixteenColourSquaresOnLightGrey) {
  for (int id = 50; id <= 69; id++) {
    std::string name = ScriptFile(id, "BITMAP");
    ASSERT_FALSE(name.empty()) << "tile " << id << " is not in the resource script";
    Bitmap bmp;
    ASSERT_TRUE(ReadBitmap(name, &bmp));
    EXPECT_EQ(bmp.width, 16) << name;
    EXPECT_EQ(bmp.height, 16) << name;
    // Fatal, because Pixel4 below decodes only 4-bit pixels.
    ASSERT_EQ(bmp.bits, 4) << name;
    const uint32_t ground = 0xc0c0c0;
    EXPECT_TRUE(Pixel4(bmp, 0, 0) == ground && Pixel4(bmp, 15, 0) == ground &&
                Pixel4(bmp, 0, 15) == ground && Pixel4(bmp, 15, 15) == ground)
        << name << " has a light grey ground";
    if (id == 50) {
      int grey = 0;
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) grey += Pixel4(bmp, x, y) == ground;
      EXPECT_EQ(grey, 256) << "the blank tile is plain light grey";
    }
  }
}

TEST(Resources, CaptionPictures) {
  struct Case {
    int id;
    int32_t width, height;
    int bits;
  };
  const Case cases[] = {{80, 16, 16, 4}, {90, 54, 18, 8}, {91, 54, 18, 8}};
  for (const Case& c : cases) {
    std::string name = ScriptFile(c.id, "BITMAP");
    ASSERT_FALSE(name.empty()) << "picture " << c.id << " is not in the resource script";
    Bitmap bmp;
    ASSERT_TRUE(ReadBitmap(name, &bmp));
    EXPECT_EQ(bmp.width, c.width) << name;
    EXPECT_EQ(bmp.height, c.height) << name;
    EXPECT_EQ(bmp.bits, c.bits) << name;
  }
}

// One 32 x 32 image of 16 colours, with its colour pixels and its mask.
TEST(Resources, IconsAreThirtyTwoSquareInSixteenColours) {
  for (int id : {10, 20}) {
    std::string name = ScriptFile(id, "ICON");
    ASSERT_FALSE(name.empty()) << "icon " << id << " is not in the resource script";
    std::vector<uint8_t> b = ReadFile(resources + name);
    // 6 bytes of icon header, a 16-byte directory entry and the 40-byte bitmap header.
    ASSERT_GE(b.size(), 22u + 40u) << name;
    EXPECT_EQ(Little(b, 0, 2), 0u) << name;
    EXPECT_EQ(Little(b, 2, 2), 1u) << name << " is an icon";
    ASSERT_EQ(Little(b, 4, 2), 1u) << name << " holds one image";
    EXPECT_EQ(b[6], 32) << name;
    EXPECT_EQ(b[7], 32) << name;
    EXPECT_EQ(b[8], 16) << name << ": 16 colours";
    uint32_t length = Little(b, 14, 4), offset = Little(b, 18, 4);
    ASSERT_EQ(offset + length, b.size()) << name;
    EXPECT_EQ(Little(b, offset, 4), 40u) << name;
    EXPECT_EQ(Little(b, offset + 4, 4), 32u) << name;
    // The height in an icon's bitmap header counts the colour rows and the mask rows together.
    EXPECT_EQ(Little(b, offset + 8, 4), 64u) << name << ": colour and mask";
    EXPECT_EQ(Little(b, offset + 14, 2), 4u) << name;
    // Header, 16 table entries, 32 rows of 16 colour bytes and 32 mask rows of 4 bytes: 744 in
    // all.
    EXPECT_EQ(length, 40u + 16 * 4 + 32 * 16 + 32 * 4) << name;
  }
}
