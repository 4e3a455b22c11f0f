// Flags of the vertical glyph layer the layout passes through GlyphOps.
#pragma once

#include <cstdint>

constexpr uint32_t LAYOUT_GLYPH_SIDEWAYS = 0x01;
constexpr uint32_t LAYOUT_GLYPH_RUBY = 0x02;
constexpr uint32_t LAYOUT_GLYPH_NLC = 0x10;
constexpr uint32_t LAYOUT_GLYPH_BELOW = 0x20;
