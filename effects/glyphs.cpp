// The stroke font: thirteen points on a grid of three columns and five rows,
// and for each digit and capital letter the string of points its one
// polyline runs through.
#include "effects/letters.h"

// Points a..m as (angle, radius) about the glyph's centre g, in font units:
// the columns lie at x = -256, 0, 256 and the rows at y = 512, 256, 0, -256,
// -512 (y up); the second and fourth rows have no centre point.
const PolarPoint glyphPoints[13] = {
    {83, 572},   // a  top left           (-256,  512)
    {64, 512},   // b  top centre         (   0,  512)
    {45, 572},   // c  top right          ( 256,  512)
    {96, 362},   // d  second row, left   (-256,  256)
    {32, 362},   // e  second row, right  ( 256,  256)
    {128, 256},  // f  middle left        (-256,    0)
    {0, 0},      // g  centre             (   0,    0)
    {0, 256},    // h  middle right       ( 256,    0)
    {160, 362},  // i  fourth row, left   (-256, -256)
    {224, 362},  // j  fourth row, right  ( 256, -256)
    {173, 572},  // k  bottom left        (-256, -512)
    {192, 512},  // l  bottom centre      (   0, -512)
    {211, 572},  // m  bottom right       ( 256, -512)
};

// 0-9, then A-Z. A closed figure repeats its first point.
const char* const glyphTable[36] = {
    "cakmck",    // 0
    "dbl",       // 1
    "abekm",     // 2
    "abegjlk",   // 3
    "mcfh",      // 4
    "cbfgjlk",   // 5
    "bdiljgi",   // 6
    "acgl",      // 7
    "bdjlieb",   // 8
    "ljebdge",   // 9
    "kdbemhf",   // A
    "kabegjlk",  // B
    "cbflm",     // C
    "kabejlk",   // D
    "cafgfkm",   // E
    "cafgfk",    // F
    "bdiljhg",   // G
    "kafhcm",    // H
    "bl",        // I
    "cjli",      // J
    "akcgm",     // K
    "akm",       // L
    "kagcm",     // M
    "kamc",      // N
    "bdiljeb",   // O
    "kabegf",    // P
    "mlidbejl",  // Q
    "kabegfgm",  // R
    "ebdjli",    // S
    "lbac",      // T
    "ailjc",     // U
    "alc",       // V
    "akgmc",     // W
    "amgkc",     // X
    "aglgc",     // Y
    "ackm",      // Z
};
