// Laying out one page from a saved page state, and reading one source line
// of the converted text.
#pragma once

#include <cstdint>

#include "reader/core/page_list.h"

struct LayoutContext;

// Lays out the page of state s (its shift may be set) and fills next with the
// state of the page after it. Returns false at the end of the text.
bool layoutPage(LayoutContext &ctx, Page &s, Page &next);

// Reads the items of one source line into the context. Returns false at the
// end of the text; breakKind is the page break read (BREAK_NONE otherwise).
bool readLine(LayoutContext &ctx, int32_t *breakKind);

// Restores the read position and the text state of a page.
void restorePageState(LayoutContext &ctx, const Page &page);
