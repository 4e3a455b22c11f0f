// Blending of packed 0xRRGGBB colours.
#pragma once

#include <cstdint>

// Per 8-bit channel: b + ((a - b) * t >> 8), t normally 0..256, so t = 0
// gives b and t = 256 gives a.
uint32_t blend(uint32_t a, uint32_t b, int t);
