// The chunks of a PNG file, for the tools that make the program's icons at
// build time (the Linux program's and the page's): a big-endian number and
// a chunk with its length and CRC. The compressing is each tool's own.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

void PutPngNumber(std::vector<unsigned char>* out, uint32_t value);
void PutPngChunk(std::vector<unsigned char>* out, const char* type,
                 const std::vector<unsigned char>& data);
