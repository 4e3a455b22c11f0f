// Page fonts of the default style opened once for the tests that lay out
// and draw with real glyphs.
#pragma once

#include "reader/core/layout_context.h"
#include "reader/core/style.h"

struct FontSystem;

struct RealFonts {
    FontSystem *system = nullptr;
    Font *kenten = nullptr;
    Style style;
    RealFonts();
    ~RealFonts();
    // A context over the text with the style (pages per view as given).
    void prepare(LayoutContext &ctx, const uint8_t *doc, size_t size, uint8_t *widthCache, uint8_t pages);
};

// Opened on first use, kept for the whole test program.
RealFonts &realFonts();
