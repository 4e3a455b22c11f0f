// Helpers for layout tests: a writer of converted text and glyph operations
// with fixed metrics, so that rules can be checked in whole cells.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reader/core/layout_context.h"
#include "reader/core/layout_document.h"
#include "reader/core/page_list.h"

// Writes converted-text records.
class ConvWriter {
public:
    ConvWriter &line(int32_t n)
    {
        put8(2);
        put(n);
        return *this;
    }
    ConvWriter &end()
    {
        put8(1);
        return *this;
    }
    ConvWriter &text(const std::u32string &s)
    {
        bool wide = false;
        for (char32_t c : s)
            wide |= c > 0xFFFF;
        put8(wide ? 4 : 3);
        put(static_cast<uint16_t>(s.size()));
        for (char32_t c : s) {
            if (wide)
                put(static_cast<uint32_t>(c));
            else
                put(static_cast<uint16_t>(c));
        }
        return *this;
    }
    ConvWriter &ruby(const std::u32string &base, const std::u32string &r)
    {
        put8(5);
        put(static_cast<uint16_t>(base.size()));
        for (char32_t c : base)
            put(static_cast<uint32_t>(c));
        put(static_cast<uint16_t>(r.size()));
        for (char32_t c : r)
            put(static_cast<uint32_t>(c));
        return *this;
    }
    ConvWriter &cmd(uint8_t c)
    {
        put8(6);
        put8(c);
        return *this;
    }
    ConvWriter &cmd(uint8_t c, uint8_t a, uint8_t b = 255)
    {
        put8(7);
        put8(c);
        put8(a);
        put8(b);
        return *this;
    }
    ConvWriter &illustration(const std::string &name)
    {
        put8(8);
        put(static_cast<uint16_t>(name.size() + 1));
        for (char ch : name)
            put8(static_cast<uint8_t>(ch));
        put8(0);
        return *this;
    }
    // A whole source line of plain text.
    ConvWriter &para(int32_t n, const std::u32string &s) { return line(n).text(s).end(); }
    std::vector<uint8_t> finish()
    {
        std::vector<uint8_t> out = bytes_;
        out.push_back(0);
        return out;
    }

private:
    void put8(uint8_t v) { bytes_.push_back(v); }
    template <typename T> void put(T v)
    {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes_.insert(bytes_.end(), b, b + sizeof(T));
    }
    std::vector<uint8_t> bytes_;
};

// Fixed metrics: every character is FS long, ASCII FS / 2 when sideways,
// ruby characters FS / 2, groups FS / 2 per character; a font whose
// pixel_size is set has characters of that length instead.
constexpr int32_t FS = 10;
const GlyphOps *fixedGlyphOps();

// The converted text and a context over it with a small page: chars per
// line and lines per page as given, no spacing.
struct LayoutFixture {
    std::vector<uint8_t> doc;
    PageList list;
    LayoutContext ctx;

    LayoutFixture(std::vector<uint8_t> text, int32_t chars, int32_t lines, uint8_t pages = 1, uint32_t flags = 6);
    void layout();
};
