// A PNG file's chunks: length, type, data and the CRC of type and data.
#include "hosts/pictures/png_chunks.h"

// Appends big-endian numbers and whole chunks to the end of a caller's byte vector, checksumming
// through a table that the first chunk fills.
static uint32_t crcTable[256];

static void MakeCrcTable() {
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    crcTable[n] = c;
  }
}

void PutPngNumber(std::vector<unsigned char>* out, uint32_t v) {
  for (int i = 3; i >= 0; i--) out->push_back((unsigned char)(v >> (8 * i)));
}

void PutPngChunk(std::vector<unsigned char>* out, const char* type,
                 const std::vector<unsigned char>& data) {
  // Entry 0 is 0 even when filled, so entry 1 tells whether the table is made.
  if (!crcTable[1]) MakeCrcTable();
  PutPngNumber(out, (uint32_t)data.size());
  // Marked after the length goes in, which keeps the length out of the CRC.
  size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  uint32_t c = 0xffffffffu;
  for (size_t i = start; i < out->size(); i++) c = crcTable[(c ^ (*out)[i]) & 255] ^ (c >> 8);
  PutPngNumber(out, c ^ 0xffffffffu);
}
