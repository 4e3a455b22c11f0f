// Measuring and drawing UTF-8 and UTF-32 text, with the '&' accelerator
// marks of menu and button labels.
#include "toolkit/graphics/font.h"

#include <cstring>

#include "toolkit/base/unicode.h"

namespace {

// Walks UTF-8 text: a malformed sequence, a zero byte or the end of the
// length ends it; skippable code points are passed over.
class Utf8Walk {
public:
    Utf8Walk(const char *text, int64_t length)
        : p_(text), end_(text + (length < 0 ? static_cast<int64_t>(std::strlen(text)) : length))
    {
    }
    bool next(uint32_t *cp)
    {
        while (p_ < end_) {
            const char *after;
            int rc = utf8_decode(p_, end_ - p_, cp, &after);
            if (rc < 0 || *cp == 0) {
                p_ = end_;
                return false;
            }
            p_ = after;
            if (rc == 0)
                return true;
        }
        return false;
    }

private:
    const char *p_;
    const char *end_;
};

// Accelerator walk: a single '&' marks the next character, "&&" is one '&'.
// A text ending in a single '&' ends there.
bool next_accel(Utf8Walk *walk, uint32_t *cp, bool *marked)
{
    *marked = false;
    if (!walk->next(cp))
        return false;
    if (*cp != '&')
        return true;
    if (!walk->next(cp))
        return false;
    *marked = *cp != '&';
    return true;
}

} // namespace

int font_char_width(Font *font, uint32_t cp)
{
    if (!font)
        return 0;
    int left, top, advance;
    if (!font_load_glyph(font, FT_Get_Char_Index(font->face, cp), &left, &top, &advance))
        return 0;
    return advance;
}

int font_text_width(Font *font, const char *text, int64_t length)
{
    if (!font || !text || length == 0)
        return 0;
    Utf8Walk walk(text, length);
    int width = 0;
    uint32_t cp;
    while (walk.next(&cp))
        width += font_char_width(font, cp);
    return width;
}

int font_text_width_accel(Font *font, const char *text, int64_t length)
{
    if (!font || !text || length == 0)
        return 0;
    Utf8Walk walk(text, length);
    int width = 0;
    uint32_t cp;
    bool marked;
    while (next_accel(&walk, &cp, &marked))
        width += font_char_width(font, cp);
    return width;
}

int font_text_width_u32(Font *font, const uint32_t *text, int64_t count)
{
    if (!font || !text)
        return 0;
    int width = 0;
    for (int64_t i = 0; (count < 0 || i < count) && text[i]; i++)
        if (!utf_is_skippable(text[i]))
            width += font_char_width(font, text[i]);
    return width;
}

int font_draw_char(Font *font, int x, int y, uint32_t cp, const GlyphDrawOps *ops, void *user)
{
    if (!font)
        return x;
    int left, top, advance;
    if (!font_load_glyph(font, FT_Get_Char_Index(font->face, cp), &left, &top, &advance))
        return x;
    font_draw_glyph_bitmap(font, x + left, y + top, ops, user);
    return x + advance;
}

int font_draw_text(Font *font, int x, int y, const char *text, int64_t length, const GlyphDrawOps *ops, void *user)
{
    if (!font || !text || length == 0)
        return x;
    Utf8Walk walk(text, length);
    uint32_t cp;
    while (walk.next(&cp))
        x = font_draw_char(font, x, y, cp, ops, user);
    return x;
}

int font_draw_text_u32(Font *font, int x, int y, const uint32_t *text, int64_t count, const GlyphDrawOps *ops,
                       void *user)
{
    if (!font || !text)
        return x;
    for (int64_t i = 0; (count < 0 || i < count) && text[i]; i++)
        if (!utf_is_skippable(text[i]))
            x = font_draw_char(font, x, y, text[i], ops, user);
    return x;
}

int font_draw_text_accel(Font *font, int x, int y, const char *text, int64_t length, const GlyphDrawOps *ops,
                         void *user)
{
    if (!font || !text || length == 0)
        return x;
    Utf8Walk walk(text, length);
    uint32_t cp;
    bool marked;
    while (next_accel(&walk, &cp, &marked)) {
        int next = font_draw_char(font, x, y, cp, ops, user);
        if (marked && next != x && ops && ops->box)
            ops->box(x, y + font->ascender + font->underline_position, next - x, font->underline_thickness, user);
        x = next;
    }
    return x;
}
