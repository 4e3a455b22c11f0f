// Fitting ruby to its base as a line is composed: whether the reading
// divides over the base characters, how far a longer reading reaches beside
// the characters next to its base, and the space the base takes on when
// the reading still needs more room.
#pragma once

struct CharItem;
struct LayoutContext;

// For each ruby of the composed line: its span, lead and mono flag, and its
// base cells widened where the reading is longer than the base and the
// room beside it.
void fitRubies(LayoutContext &ctx);

// Whether a reading may reach beside this character next to its base:
// kana, the prolonged sound mark, punctuation, dashes and blank space, but
// never a kanji, Latin text or a character with marks on the ruby side.
bool rubyMayOverhang(const LayoutContext &ctx, const CharItem &item);
