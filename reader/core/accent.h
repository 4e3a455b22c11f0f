// The library's accent notation inside 〔…〕: a Latin letter followed by a
// mark (e' é, a` à, o^ ô, u: ü, n~ ñ, a& å, c, ç, a_ ā) and the ligatures
// and letters of two marks (ae& æ, oe& œ, s& ß, o/ ø, !@ ¡, ?@ ¿).
#pragma once

#include <cstddef>
#include <cstdint>

// True when text[0, n) can be accent notation: ASCII letters, digits,
// spaces and punctuation only, with at least one sequence to compose.
bool accentTextComposes(const uint32_t *text, size_t n);
// Composes the sequences of text[0, n) into out (room for n code points)
// and returns the code points written; out may be text itself or lie
// before it.
size_t accentCompose(const uint32_t *text, size_t n, uint32_t *out);
