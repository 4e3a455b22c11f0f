// Fitting ruby to its base as a line is composed: whether the reading
// divides over the base characters, how far a longer reading reaches beside
// the characters next to its base, and the space the base takes on when
// the reading still needs more room.
#pragma once

#include <cstddef>
#include <cstdint>

struct CharItem;
struct LayoutContext;

// For each ruby of the composed line: its span, lead and mono flag, and its
// base cells widened where the reading is longer than the base and the
// room beside it.
void fitRubies(LayoutContext &ctx);

// A column of the placed line starts at item s: a longer reading whose base
// starts there loses the room above it, so its base glyph moves to the top
// and the base takes that room on after it instead.
void fitRubyAtColumnHead(LayoutContext &ctx, size_t s);
// The column ends at item last with room pixels to spare: a longer reading
// whose base ends there would reach into the next column, so its base takes
// that length on, as far as the room goes. Returns the pixels added.
int32_t fitRubyAtColumnFoot(LayoutContext &ctx, size_t last, int32_t room);

// Whether a reading may reach beside this character next to its base:
// kana, the prolonged sound mark, punctuation, dashes and blank space, but
// never a kanji, Latin text or a character with marks on the ruby side.
bool rubyMayOverhang(const LayoutContext &ctx, const CharItem &item);
