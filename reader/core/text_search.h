// Finding text in the converted text. The stream is read in place, record by
// record: ruby text is left out, ruby bases and the text inside emphasis,
// side lines and other commands are searched, and a match may run on over
// the wrapped columns of a paragraph but ends at the end of a source line.
// Full-width Latin letters and digits match their ASCII forms and Latin
// letters match either case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Characters of the stream from start up to end: stream offsets of the
// first character and just past the last one.
struct TextSpan {
    size_t start = 0;
    size_t end = 0;
    bool empty() const { return end <= start; }
    bool operator==(const TextSpan &) const = default;
};

// A prepared search text: its folded characters and the table of how far a
// partial match falls back on a mismatch, so that the stream is read once
// without going back.
struct TextQuery {
    std::vector<uint32_t> chars;
    std::vector<uint32_t> fallback;
};

// The form a character is compared in.
uint32_t textSearchFold(uint32_t cp);

// Prepares a UTF-8 search text (len bytes); invalid bytes and skippable
// code points are left out. False when nothing is left to find.
bool textQueryInit(TextQuery *query, const char *utf8, size_t len);

// The first match that starts at or after the offset from.
bool textFindNext(const uint8_t *doc, size_t size, const TextQuery &query, size_t from, TextSpan *found);
// The last match that starts before the offset before.
bool textFindPrevious(const uint8_t *doc, size_t size, const TextQuery &query, size_t before, TextSpan *found);

// The UTF-8 text of the characters in a span, ruby left out, with a line
// break at each source line end inside it.
std::string textOfSpan(const uint8_t *doc, size_t size, const TextSpan &span);
