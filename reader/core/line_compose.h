// Composing one source line: character items from the converted text,
// replacements and combining conventions, horizontal-in-vertical groups,
// sideways runs, measuring and fitting ruby to its base.
#pragma once

#include <cstddef>
#include <cstdint>

struct LayoutContext;

// Where the characters of a run lie in the stream: the offset of the first
// one and the bytes each takes.
struct CharSource {
    size_t first = 0;
    size_t stride = 0;
};

// Adds a run of characters; with ruby (rubyCount >= 0) the run's remaining
// items become the base of a ruby item.
void addChars(LayoutContext &ctx, const uint32_t *cps, int32_t count, const uint32_t *ruby, int32_t rubyCount,
              CharSource source = {});
// Once the line is read: automatic groups, measuring, ruby fitting.
void finishLine(LayoutContext &ctx);
// Empties the line's item lists.
void clearLine(LayoutContext &ctx);
