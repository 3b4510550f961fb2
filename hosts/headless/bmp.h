// The simulator's snapshots: a framebuffer of palette indices written as a
// BMP file of 8-bit indices with the palette's colours.
#pragma once

#include <stdint.h>

#include "display/platform.h"

// Writes width x height indices (row by row from the top) with 16 palette
// colours. Returns 1 on success.
int WriteBmp(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
             const Rgb palette[16]);
