// The annotation parser: UTF-16BE text of a document with Aozora Bunko
// notation (ruby, annotations, external characters) into the ConvText stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reader/core/mem_block.h"

struct ConvTextBlock {
    MemBlock data;
    size_t size = 0;
};

// An annotation the parser did not understand: its text stays out of the
// stream and nothing is drawn for it.
struct UnknownAnnotation {
    int32_t line = 0; // source line, from 0
    std::string text; // UTF-8, the whole ［＃…］
};

// Parses size bytes of UTF-16BE text and frees it. Only running out of memory
// for the output fails (false, out untouched); malformed notation never does.
bool parseDocument(MemBlock text, size_t size, ConvTextBlock *out);

// The parser fed with the UTF-16BE text in pieces as it is converted.
class DocumentParser {
public:
    // A good piece size: the converter's output block.
    static constexpr size_t PIECE = 64 * 1024;

    DocumentParser();
    ~DocumentParser();
    DocumentParser(const DocumentParser &) = delete;
    DocumentParser &operator=(const DocumentParser &) = delete;

    // Starts a document of about sizeHint bytes of UTF-16 (the output
    // buffer's first size); false when out of memory.
    bool begin(size_t sizeHint);
    // From now on, annotations not understood are appended to list
    // (editorial notes, understood as notes, are not); nullptr stops it.
    void collectUnknown(std::vector<UnknownAnnotation> *list);
    // Parses a piece and returns the bytes used; the rest (at most a CR or a
    // high surrogate waiting for what follows, or an odd byte) must start
    // the next piece. A last piece is used whole and ends the text; later
    // pieces are ignored.
    size_t feed(const uint8_t *text, size_t bytes, bool last);
    // The same for text as code points (what is left is at most a CR); a
    // surrogate code point reads as U+FFFD. A surrogate or a value above
    // U+10FFFF among the code points read marks the text (notUnicode).
    size_t feedCodePoints(const uint32_t *cps, size_t count, bool last);
    // True once the text has ended (U+0000 at a line start, the last
    // piece): what is fed later is not read.
    bool ended() const;
    bool notUnicode() const;
    // Ends the text and hands over the ConvText; false when the output ran
    // out of memory (out untouched).
    bool finish(ConvTextBlock *out);

private:
    struct State;
    std::unique_ptr<State> state_;
};
