// Collecting the headings of the document during a full layout.
#pragma once

#include <cstdint>

struct LayoutContext;

// Maximum number of characters kept of one heading.
constexpr int32_t HEADING_MAX_CHARS = 256;

// Whether the characters read now belong to a heading being collected.
bool headingCollecting(const LayoutContext &ctx);
// Adds a character of a heading in progress; true when it is the heading's
// first character.
bool headingAddChar(LayoutContext &ctx, uint32_t cp);
// Ends the heading in progress and records it when it has characters.
void headingComplete(LayoutContext &ctx);
// After a source line was placed: gives each heading started on it the page
// on which its first character lies.
void headingFixPages(LayoutContext &ctx);
