/*
 * Holds an editable line of text as code points with a parallel array of character widths, plus a
 * cursor and a selection given as indices. Input is first cleaned into code points by one of the
 * clean functions and then passed to edit_text_set() or edit_text_insert(), which enforce the
 * length limit. Changes to text or cursor end in recompute(), which refreshes the cached total
 * width and cursor position. A selection of -1 to -1 means none.
 */
#include "toolkit/widgets/edit_text.h"

#include <algorithm>
#include <cstring>

#include "toolkit/base/unicode.h"
#include "toolkit/graphics/font.h"

namespace {

uint16_t char_width(Font *font, uint32_t cp)
{
    // Without a font every character is 0 wide, so the text can be edited but has no extent.
    if (!font)
        return 0;
    return static_cast<uint16_t>(std::clamp(font_char_width(font, cp), 0, 0xffff));
}

void recompute(EditText *t)
{
    int x = 0;
    for (int i = 0; i < t->length(); i++) {
        if (i == t->cursor)
            t->cursorX = x;
        x += t->widths[static_cast<size_t>(i)];
    }
    t->total = x;
    // The loop stops before the index one past the last character, so a cursor at the end is
    // handled here. Widths 7, 5 and 6 give a total of 18, with cursorX 12 for cursor 2 and 18 for
    // cursor 3.
    if (t->cursor >= t->length())
        t->cursorX = x;
}

} // namespace

// Covers C0, DEL and C1: 31 and 127 to 159 count as control characters, 32 and 160 do not.
bool edit_text_is_control(uint32_t cp) { return cp < 32 || (cp >= 127 && cp < 160); }

std::vector<uint32_t> edit_text_clean_utf8(const char *text, int64_t len, size_t max_chars)
{
    std::vector<uint32_t> out;
    if (!text)
        return out;
    // A negative length means the text ends at its null byte.
    if (len < 0)
        len = static_cast<int64_t>(strlen(text));
    const char *p = text, *end = text + len;
    while (p < end && out.size() < max_chars) {
        uint32_t cp = 0;
        const char *next = p;
        int r = utf8_decode(p, end - p, &cp, &next);
        if (r < 0) {
            p++; // a malformed byte is dropped, the rest still read
            continue;
        }
        p = next;
        // A positive result is stepped over like a control character: its bytes are consumed but
        // nothing is stored.
        if (r == 0 && !edit_text_is_control(cp))
            out.push_back(cp);
    }
    return out;
}

std::vector<uint32_t> edit_text_clean_u32(const uint32_t *text, size_t count, size_t max_chars)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; text && i < count && out.size() < max_chars; i++)
        if (!utf_is_skippable(text[i]) && !edit_text_is_control(text[i]))
            out.push_back(text[i]);
    return out;
}

void edit_text_set(EditText *t, Font *font, std::vector<uint32_t> chars)
{
    if (chars.size() > static_cast<size_t>(EDIT_TEXT_MAX_CHARS))
        chars.resize(EDIT_TEXT_MAX_CHARS);
    t->chars = std::move(chars);
    t->widths.resize(t->chars.size());
    for (size_t i = 0; i < t->chars.size(); i++)
        t->widths[i] = char_width(font, t->chars[i]);
    t->cursor = t->length();
    edit_text_select_none(t);
    recompute(t);
}

bool edit_text_delete_selection(EditText *t)
{
    if (!t->has_selection()) {
        edit_text_select_none(t);
        return false;
    }
    // The range is copied first because edit_text_select_none() overwrites both ends with -1.
    int from = t->selStart, count = t->selEnd - t->selStart;
    edit_text_select_none(t);
    edit_text_delete(t, from, count);
    t->cursor = from;
    recompute(t);
    return true;
}

void edit_text_delete(EditText *t, int index, int count)
{
    index = std::clamp(index, 0, t->length());
    count = std::clamp(count, 0, t->length() - index);
    if (count == 0)
        return;
    t->chars.erase(t->chars.begin() + index, t->chars.begin() + index + count);
    t->widths.erase(t->widths.begin() + index, t->widths.begin() + index + count);
    // A cursor behind the removed range moves back by its length, one inside it lands on its
    // start. Removing 3 at index 4 takes cursor 8 to 5 and cursor 5 to 4.
    if (t->cursor > index)
        t->cursor = std::max(index, t->cursor - count);
    recompute(t);
}

bool edit_text_insert(EditText *t, Font *font, const std::vector<uint32_t> &cps)
{
    if (cps.empty())
        return false;
    // The selection goes first, which frees room and leaves the cursor where it began, so the new
    // text replaces it. What exceeds the limit is cut off at the end.
    bool deleted = edit_text_delete_selection(t);
    size_t room = static_cast<size_t>(EDIT_TEXT_MAX_CHARS - t->length());
    size_t n = std::min(room, cps.size());
    if (n == 0)
        return deleted;
    auto at = static_cast<size_t>(t->cursor);
    t->chars.insert(t->chars.begin() + static_cast<ptrdiff_t>(at), cps.begin(),
                    cps.begin() + static_cast<ptrdiff_t>(n));
    std::vector<uint16_t> w(n);
    for (size_t i = 0; i < n; i++)
        w[i] = char_width(font, cps[i]);
    // The widths go in at the same index as the characters, since both arrays must stay parallel.
    t->widths.insert(t->widths.begin() + static_cast<ptrdiff_t>(at), w.begin(), w.end());
    t->cursor += static_cast<int>(n);
    recompute(t);
    return true;
}

void edit_text_move(EditText *t, int to, bool extend)
{
    to = std::clamp(to, 0, t->length());
    if (extend) {
        int anchor = t->cursor;
        // The anchor is the selection end opposite the cursor. With 2 to 5 selected and the cursor
        // at 5, extending to 1 keeps 2 as the anchor and selects 1 to 2.
        if (t->has_selection())
            anchor = t->cursor == t->selStart ? t->selEnd : t->selStart;
        t->selStart = std::min(anchor, to);
        t->selEnd = std::max(anchor, to);
        if (t->selStart == t->selEnd)
            edit_text_select_none(t);
    } else
        edit_text_select_none(t);
    t->cursor = to;
    recompute(t);
}

void edit_text_select_all(EditText *t)
{
    if (t->chars.empty())
        return;
    t->selStart = 0;
    t->selEnd = t->length();
    t->cursor = t->length();
    recompute(t);
}

void edit_text_select_none(EditText *t) { t->selStart = t->selEnd = -1; }

int edit_text_x_of(const EditText *t, int index)
{
    int x = 0;
    for (int i = 0; i < index && i < t->length(); i++)
        x += t->widths[static_cast<size_t>(i)];
    return x;
}

int edit_text_index_at(const EditText *t, int x)
{
    int left = 0;
    for (int i = 0; i < t->length(); i++) {
        int w = t->widths[static_cast<size_t>(i)];
        // The boundary is the middle of the character, rounded up: for a first character 7 wide, x
        // 3 gives index 0 and x 4 gives index 1.
        if (x < left + (w + 1) / 2)
            return i;
        left += w;
    }
    return t->length();
}

std::string edit_text_utf8(const EditText *t, int from, int to)
{
    from = std::clamp(from, 0, t->length());
    // A reversed range becomes empty and yields an empty string.
    to = std::clamp(to, from, t->length());
    std::string out;
    char buf[4];
    for (int i = from; i < to; i++) {
        int n = utf8_encode(t->chars[static_cast<size_t>(i)], buf, 4);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
    }
    return out;
}
