// The text of a single-line field: code points with their pixel widths, a
// cursor and a selection, and the edits the field makes on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Font;

// Most characters a field holds; longer input is cut there.
constexpr int EDIT_TEXT_MAX_CHARS = 32768;

struct EditText {
    std::vector<uint32_t> chars;    // no terminator: chars.size() is the length
    std::vector<uint16_t> widths;   // pixels, one per character
    int cursor = 0;                 // 0..length
    int cursorX = 0;                // pixels from the text start
    int total = 0;                  // pixels
    int selStart = -1, selEnd = -1; // selStart -1: no selection
    bool singleLine = true;

    int length() const { return static_cast<int>(chars.size()); }
    bool has_selection() const { return selStart >= 0 && selStart < selEnd; }
};

// The code points of len bytes of UTF-8 (len < 0: up to the zero byte) as a
// field takes them: malformed bytes, U+FEFF, surrogates, C0 and C1 control
// characters and DEL are left out; at most max_chars are kept.
std::vector<uint32_t> edit_text_clean_utf8(const char *text, int64_t len, size_t max_chars);
// The same filter over code points.
std::vector<uint32_t> edit_text_clean_u32(const uint32_t *text, size_t count, size_t max_chars);
bool edit_text_is_control(uint32_t cp);

// Replace the whole text; the cursor goes to the end, the selection away.
void edit_text_set(EditText *t, Font *font, std::vector<uint32_t> chars);
// Delete the selection, then insert cps at the cursor (as much as fits);
// false when nothing changed.
bool edit_text_insert(EditText *t, Font *font, const std::vector<uint32_t> &cps);
// Delete the selection; false when there was none.
bool edit_text_delete_selection(EditText *t);
// Delete count characters from index (clamped).
void edit_text_delete(EditText *t, int index, int count);
// Move the cursor (clamped); with extend the selection runs from the anchor
// (the other end of the selection, else the old cursor) to the new cursor,
// without it the selection goes away.
void edit_text_move(EditText *t, int to, bool extend);
void edit_text_select_all(EditText *t);
void edit_text_select_none(EditText *t);
// Pixel offset of the boundary before character index.
int edit_text_x_of(const EditText *t, int index);
// The boundary nearest to x: a character is entered past its middle.
int edit_text_index_at(const EditText *t, int x);
std::string edit_text_utf8(const EditText *t, int from, int to);
