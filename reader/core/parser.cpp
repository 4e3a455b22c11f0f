#include "reader/core/parser.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "reader/core/accent.h"
#include "reader/core/conv_text.h"
#include "reader/core/jis_char.h"
#include "toolkit/base/alloc.h"
#include "toolkit/base/buf.h"
#include "toolkit/base/unicode.h"

namespace {

// Notation characters.
constexpr uint32_t RUBY_BAR = 0xFF5C;     // ｜
constexpr uint32_t RUBY_OPEN = 0x300A;    // 《
constexpr uint32_t RUBY_CLOSE = 0x300B;   // 》
constexpr uint32_t GAIJI_MARK = 0x203B;   // ※
constexpr uint32_t NOTE_OPEN = 0xFF3B;    // ［
constexpr uint32_t NOTE_HASH = 0xFF03;    // ＃
constexpr uint32_t NOTE_CLOSE = 0xFF3D;   // ］
constexpr uint32_t QUOTE_OPEN = 0x300C;   // 「
constexpr uint32_t QUOTE_CLOSE = 0x300D;  // 」
constexpr uint32_t IDEO_COMMA = 0x3001;   // 、
constexpr uint32_t ACCENT_OPEN = 0x3014;  // 〔
constexpr uint32_t ACCENT_CLOSE = 0x3015; // 〕
constexpr uint32_t PAREN_OPEN = 0xFF08;   // （
constexpr uint32_t PAREN_CLOSE = 0xFF09;  // ）
constexpr uint32_t KAI = 0x6539;          // 改
constexpr uint32_t DAI = 0x7B2C;          // 第
constexpr uint32_t JUN = 0x6E96;          // 準
constexpr uint32_t REPLACEMENT = 0xFFFD;
constexpr uint32_t GETA = 0x3013; // 〓: the library's mark for a character it cannot give

constexpr size_t NONE = static_cast<size_t>(-1);
constexpr size_t LINE_INITIAL = 4096; // code points

// Flag bits of a keyword entry.
constexpr uint8_t STANDALONE = 1; // the line end is dropped after it
constexpr uint8_t FIXED = 2;      // operand a is the entry's value

struct Entry {
    const char32_t *pattern; // '*' stands for full-width digits
    uint8_t command;
    uint8_t flags;
    uint8_t value;
};

constexpr Entry TABLE_G[] = {
    {U"*字下げ", CMD_INDENT_LINE, 0, 0},
    {U"縦中横", CMD_TATECHUYOKO, 0, 0},
    {U"縦中横終わり", CMD_TATECHUYOKO_END, 0, 0},
    {U"横組み", CMD_SIDEWAYS, 0, 0},
    {U"横組み終わり", CMD_SIDEWAYS_END, 0, 0},
    {U"太字", CMD_BOLD, 0, 0},
    {U"太字終わり", CMD_BOLD_END, 0, 0},
    {U"地付き", CMD_BOTTOM_LINE, 0, 0},
    {U"地から*字上げ", CMD_BOTTOM_LINE, 0, 0},
    {U"地より*字アキ", CMD_BOTTOM_LINE, 0, 0},
    {U"大見出し", CMD_HEADING, FIXED, 1},
    {U"中見出し", CMD_HEADING, FIXED, 2},
    {U"小見出し", CMD_HEADING, FIXED, 3},
    {U"大見出し終わり", CMD_HEADING_END, 0, 0},
    {U"中見出し終わり", CMD_HEADING_END, 0, 0},
    {U"小見出し終わり", CMD_HEADING_END, 0, 0},
    {U"傍点", CMD_EMPHASIS, FIXED, 1},
    {U"白ゴマ傍点", CMD_EMPHASIS, FIXED, 2},
    {U"丸傍点", CMD_EMPHASIS, FIXED, 4},
    {U"白丸傍点", CMD_EMPHASIS, FIXED, 5},
    {U"黒三角傍点", CMD_EMPHASIS, FIXED, 6},
    {U"白三角傍点", CMD_EMPHASIS, FIXED, 7},
    {U"二重丸傍点", CMD_EMPHASIS, FIXED, 8},
    {U"蛇の目傍点", CMD_EMPHASIS, FIXED, 3},
    {U"ばつ傍点", CMD_EMPHASIS, FIXED, 9},
    {U"傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"白ゴマ傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"丸傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"白丸傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"黒三角傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"白三角傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"二重丸傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"蛇の目傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"ばつ傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"傍線", CMD_SIDE_LINE, FIXED, 1},
    {U"二重傍線", CMD_SIDE_LINE, FIXED, 2},
    {U"鎖線", CMD_SIDE_LINE, FIXED, 3},
    {U"破線", CMD_SIDE_LINE, FIXED, 4},
    {U"波線", CMD_SIDE_LINE, FIXED, 5},
    {U"傍線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"二重傍線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"鎖線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"破線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"波線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"ページの左右中央", CMD_CENTER_PAGE, STANDALONE, 0},
    {U"*段階小さな文字", CMD_SMALL, 0, 0},
    {U"小さな文字終わり", CMD_SMALL_END, 0, 0},
    {U"小文字", CMD_SMALL, FIXED, 1},
    {U"小文字終わり", CMD_SMALL_END, 0, 0},
    {U"同行大見出し", CMD_HEADING, FIXED, 1},
    {U"同行中見出し", CMD_HEADING, FIXED, 2},
    {U"同行小見出し", CMD_HEADING, FIXED, 3},
    {U"窓大見出し", CMD_HEADING, FIXED, 1},
    {U"窓中見出し", CMD_HEADING, FIXED, 2},
    {U"窓小見出し", CMD_HEADING, FIXED, 3},
    {U"同行大見出し終わり", CMD_HEADING_END, 0, 0},
    {U"同行中見出し終わり", CMD_HEADING_END, 0, 0},
    {U"同行小見出し終わり", CMD_HEADING_END, 0, 0},
    {U"窓大見出し終わり", CMD_HEADING_END, 0, 0},
    {U"窓中見出し終わり", CMD_HEADING_END, 0, 0},
    {U"窓小見出し終わり", CMD_HEADING_END, 0, 0},
    {U"上付き小文字", CMD_SMALL, FIXED, 1},
    {U"上付き小文字終わり", CMD_SMALL_END, 0, 0},
    {U"下付き小文字", CMD_SMALL, FIXED, 1},
    {U"下付き小文字終わり", CMD_SMALL_END, 0, 0},
    {U"行右小書き", CMD_SMALL, FIXED, 1},
    {U"行右小書き終わり", CMD_SMALL_END, 0, 0},
    {U"行左小書き", CMD_SMALL, FIXED, 1},
    {U"行左小書き終わり", CMD_SMALL_END, 0, 0},
    {U"割り注", CMD_WARICHU, 0, 0},
    {U"割り注終わり", CMD_WARICHU_END, 0, 0},
    {U"ページの左右中央に", CMD_CENTER_PAGE, STANDALONE, 0},
    {U"*字詰め", CMD_LINE_CHARS, 0, 0},
    {U"字下げ終わり", CMD_INDENT_END, STANDALONE, 0},
    {U"罫囲み", CMD_FRAME, 0, 0},
    {U"罫囲み終わり", CMD_FRAME_END, 0, 0},
    // Marks on the left side of the column, and side lines on both.
    {U"左に傍点", CMD_EMPHASIS, FIXED, 1 | MARK_LEFT},
    {U"左に傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に白ゴマ傍点", CMD_EMPHASIS, FIXED, 2 | MARK_LEFT},
    {U"左に白ゴマ傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に丸傍点", CMD_EMPHASIS, FIXED, 4 | MARK_LEFT},
    {U"左に丸傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に白丸傍点", CMD_EMPHASIS, FIXED, 5 | MARK_LEFT},
    {U"左に白丸傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に黒三角傍点", CMD_EMPHASIS, FIXED, 6 | MARK_LEFT},
    {U"左に黒三角傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に白三角傍点", CMD_EMPHASIS, FIXED, 7 | MARK_LEFT},
    {U"左に白三角傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に二重丸傍点", CMD_EMPHASIS, FIXED, 8 | MARK_LEFT},
    {U"左に二重丸傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に蛇の目傍点", CMD_EMPHASIS, FIXED, 3 | MARK_LEFT},
    {U"左に蛇の目傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左にばつ傍点", CMD_EMPHASIS, FIXED, 9 | MARK_LEFT},
    {U"左にばつ傍点終わり", CMD_EMPHASIS_END, 0, 0},
    {U"左に傍線", CMD_SIDE_LINE, FIXED, 1 | MARK_LEFT},
    {U"左に傍線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"両側に傍線", CMD_SIDE_LINE, FIXED, 1 | MARK_BOTH_SIDES},
    {U"両側に傍線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"左に二重傍線", CMD_SIDE_LINE, FIXED, 2 | MARK_LEFT},
    {U"左に二重傍線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"両側に二重傍線", CMD_SIDE_LINE, FIXED, 2 | MARK_BOTH_SIDES},
    {U"両側に二重傍線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"左に鎖線", CMD_SIDE_LINE, FIXED, 3 | MARK_LEFT},
    {U"左に鎖線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"両側に鎖線", CMD_SIDE_LINE, FIXED, 3 | MARK_BOTH_SIDES},
    {U"両側に鎖線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"左に破線", CMD_SIDE_LINE, FIXED, 4 | MARK_LEFT},
    {U"左に破線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"両側に破線", CMD_SIDE_LINE, FIXED, 4 | MARK_BOTH_SIDES},
    {U"両側に破線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"左に波線", CMD_SIDE_LINE, FIXED, 5 | MARK_LEFT},
    {U"左に波線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"両側に波線", CMD_SIDE_LINE, FIXED, 5 | MARK_BOTH_SIDES},
    {U"両側に波線終わり", CMD_SIDE_LINE_END, 0, 0},
    {U"下線", CMD_SIDE_LINE, FIXED, 1 | MARK_LEFT},
    {U"下線終わり", CMD_SIDE_LINE_END, 0, 0},
    // Sizes and faces.
    {U"*段階大きな文字", CMD_LARGE, 0, 0},
    {U"大きな文字終わり", CMD_LARGE_END, 0, 0},
    {U"大文字", CMD_LARGE, FIXED, 2},
    {U"大文字終わり", CMD_LARGE_END, 0, 0},
    {U"中文字", CMD_LARGE, FIXED, 1},
    {U"中文字終わり", CMD_LARGE_END, 0, 0},
    {U"ゴシック体", CMD_GOTHIC, 0, 0},
    {U"ゴシック体終わり", CMD_GOTHIC_END, 0, 0},
    {U"斜体", CMD_ITALIC, 0, 0},
    {U"斜体終わり", CMD_ITALIC_END, 0, 0},
    {U"イタリック体", CMD_ITALIC, 0, 0},
    {U"イタリック体終わり", CMD_ITALIC_END, 0, 0},
    {U"キャプション", CMD_CAPTION, 0, 0},
    {U"キャプション終わり", CMD_CAPTION_END, 0, 0},
};

constexpr Entry TABLE_P[] = {
    {U"丁", CMD_PAGE_BREAK_LEAF, STANDALONE, 0},
    {U"ページ", CMD_PAGE_BREAK, STANDALONE, 0},
    {U"頁", CMD_PAGE_BREAK, STANDALONE, 0},
    {U"見開き", CMD_PAGE_BREAK_SPREAD, STANDALONE, 0},
};

constexpr Entry TABLE_B[] = {
    {U"横組み", CMD_SIDEWAYS, STANDALONE, 0},
    {U"*字下げ", CMD_INDENT_BLOCK, STANDALONE, 0},
    {U"*字下げ、折り返して*字下げ", CMD_INDENT_HANGING, STANDALONE, 0},
    {U"改行天付き、折り返して*字下げ", CMD_INDENT_CONTINUATION, STANDALONE, 0},
    {U"地付き", CMD_BOTTOM_BLOCK, STANDALONE, 0},
    {U"地から*字上げ", CMD_BOTTOM_BLOCK, STANDALONE, 0},
    {U"地より*字アキ", CMD_BOTTOM_BLOCK, STANDALONE, 0},
    {U"太字", CMD_BOLD, STANDALONE, 0},
    {U"大見出し", CMD_HEADING, STANDALONE | FIXED, 1},
    {U"中見出し", CMD_HEADING, STANDALONE | FIXED, 2},
    {U"小見出し", CMD_HEADING, STANDALONE | FIXED, 3},
    {U"*段階小さな文字", CMD_SMALL, STANDALONE, 0},
    {U"*字詰め", CMD_LINE_CHARS, STANDALONE, 0},
    {U"罫囲み", CMD_FRAME, STANDALONE, 0},
    {U"割り注", CMD_WARICHU, STANDALONE, 0},
    {U"窓大見出し", CMD_HEADING, STANDALONE | FIXED, 1},
    {U"窓中見出し", CMD_HEADING, STANDALONE | FIXED, 2},
    {U"窓小見出し", CMD_HEADING, STANDALONE | FIXED, 3},
    {U"*段階大きな文字", CMD_LARGE, STANDALONE, 0},
    {U"大文字", CMD_LARGE, STANDALONE | FIXED, 2},
    {U"中文字", CMD_LARGE, STANDALONE | FIXED, 1},
    {U"ゴシック体", CMD_GOTHIC, STANDALONE, 0},
    {U"斜体", CMD_ITALIC, STANDALONE, 0},
    {U"イタリック体", CMD_ITALIC, STANDALONE, 0},
    {U"キャプション", CMD_CAPTION, STANDALONE, 0},
};

constexpr Entry TABLE_E[] = {
    {U"横組み終わり", CMD_SIDEWAYS_END, STANDALONE, 0},     {U"字下げ終わり", CMD_INDENT_END, STANDALONE, 0},
    {U"地付き終わり", CMD_BOTTOM_END, STANDALONE, 0},       {U"字上げ終わり", CMD_BOTTOM_END, STANDALONE, 0},
    {U"太字終わり", CMD_BOLD_END, STANDALONE, 0},           {U"大見出し終わり", CMD_HEADING_END, STANDALONE, 0},
    {U"中見出し終わり", CMD_HEADING_END, STANDALONE, 0},    {U"小見出し終わり", CMD_HEADING_END, STANDALONE, 0},
    {U"小さな文字終わり", CMD_SMALL_END, STANDALONE, 0},    {U"字詰め終わり", CMD_LINE_CHARS_END, STANDALONE, 0},
    {U"罫囲み終わり", CMD_FRAME_END, STANDALONE, 0},        {U"割り注終わり", CMD_WARICHU_END, STANDALONE, 0},
    {U"窓大見出し終わり", CMD_HEADING_END, STANDALONE, 0},  {U"窓中見出し終わり", CMD_HEADING_END, STANDALONE, 0},
    {U"窓小見出し終わり", CMD_HEADING_END, STANDALONE, 0},  {U"大きな文字終わり", CMD_LARGE_END, STANDALONE, 0},
    {U"大文字終わり", CMD_LARGE_END, STANDALONE, 0},        {U"中文字終わり", CMD_LARGE_END, STANDALONE, 0},
    {U"ゴシック体終わり", CMD_GOTHIC_END, STANDALONE, 0},   {U"斜体終わり", CMD_ITALIC_END, STANDALONE, 0},
    {U"イタリック体終わり", CMD_ITALIC_END, STANDALONE, 0}, {U"キャプション終わり", CMD_CAPTION_END, STANDALONE, 0},
};

constexpr Entry TABLE_T[] = {
    {U"は縦中横", CMD_TATECHUYOKO, 0, 0},
    {U"は横組み", CMD_SIDEWAYS, 0, 0},
    {U"は太字", CMD_BOLD, 0, 0},
    {U"は大見出し", CMD_HEADING, FIXED, 1},
    {U"は中見出し", CMD_HEADING, FIXED, 2},
    {U"は小見出し", CMD_HEADING, FIXED, 3},
    {U"は同行大見出し", CMD_HEADING, FIXED, 1},
    {U"は同行中見出し", CMD_HEADING, FIXED, 2},
    {U"は同行小見出し", CMD_HEADING, FIXED, 3},
    {U"は窓大見出し", CMD_HEADING, FIXED, 1},
    {U"は窓中見出し", CMD_HEADING, FIXED, 2},
    {U"は窓小見出し", CMD_HEADING, FIXED, 3},
    {U"は*段階小さな文字", CMD_SMALL, 0, 0},
    {U"は罫囲み", CMD_FRAME, 0, 0},
    {U"は小文字", CMD_SMALL, FIXED, 1},
    {U"は上付き小文字", CMD_SMALL, FIXED, 1},
    {U"は下付き小文字", CMD_SMALL, FIXED, 1},
    {U"は行右小書き", CMD_SMALL, FIXED, 1},
    {U"は行左小書き", CMD_SMALL, FIXED, 1},
    {U"に傍点", CMD_EMPHASIS, FIXED, 1},
    {U"に白ゴマ傍点", CMD_EMPHASIS, FIXED, 2},
    {U"に丸傍点", CMD_EMPHASIS, FIXED, 4},
    {U"に白丸傍点", CMD_EMPHASIS, FIXED, 5},
    {U"に黒三角傍点", CMD_EMPHASIS, FIXED, 6},
    {U"に白三角傍点", CMD_EMPHASIS, FIXED, 7},
    {U"に二重丸傍点", CMD_EMPHASIS, FIXED, 8},
    {U"に蛇の目傍点", CMD_EMPHASIS, FIXED, 3},
    {U"にばつ傍点", CMD_EMPHASIS, FIXED, 9},
    {U"に傍線", CMD_SIDE_LINE, FIXED, 1},
    {U"に二重傍線", CMD_SIDE_LINE, FIXED, 2},
    {U"に鎖線", CMD_SIDE_LINE, FIXED, 3},
    {U"に破線", CMD_SIDE_LINE, FIXED, 4},
    {U"に波線", CMD_SIDE_LINE, FIXED, 5},
    {U"の左に傍点", CMD_EMPHASIS, FIXED, 1 | MARK_LEFT},
    {U"の左に白ゴマ傍点", CMD_EMPHASIS, FIXED, 2 | MARK_LEFT},
    {U"の左に丸傍点", CMD_EMPHASIS, FIXED, 4 | MARK_LEFT},
    {U"の左に白丸傍点", CMD_EMPHASIS, FIXED, 5 | MARK_LEFT},
    {U"の左に黒三角傍点", CMD_EMPHASIS, FIXED, 6 | MARK_LEFT},
    {U"の左に白三角傍点", CMD_EMPHASIS, FIXED, 7 | MARK_LEFT},
    {U"の左に二重丸傍点", CMD_EMPHASIS, FIXED, 8 | MARK_LEFT},
    {U"の左に蛇の目傍点", CMD_EMPHASIS, FIXED, 3 | MARK_LEFT},
    {U"の左にばつ傍点", CMD_EMPHASIS, FIXED, 9 | MARK_LEFT},
    {U"の左に傍線", CMD_SIDE_LINE, FIXED, 1 | MARK_LEFT},
    {U"の両側に傍線", CMD_SIDE_LINE, FIXED, 1 | MARK_BOTH_SIDES},
    {U"の左に二重傍線", CMD_SIDE_LINE, FIXED, 2 | MARK_LEFT},
    {U"の両側に二重傍線", CMD_SIDE_LINE, FIXED, 2 | MARK_BOTH_SIDES},
    {U"の左に鎖線", CMD_SIDE_LINE, FIXED, 3 | MARK_LEFT},
    {U"の両側に鎖線", CMD_SIDE_LINE, FIXED, 3 | MARK_BOTH_SIDES},
    {U"の左に破線", CMD_SIDE_LINE, FIXED, 4 | MARK_LEFT},
    {U"の両側に破線", CMD_SIDE_LINE, FIXED, 4 | MARK_BOTH_SIDES},
    {U"の左に波線", CMD_SIDE_LINE, FIXED, 5 | MARK_LEFT},
    {U"の両側に波線", CMD_SIDE_LINE, FIXED, 5 | MARK_BOTH_SIDES},
    {U"に下線", CMD_SIDE_LINE, FIXED, 1 | MARK_LEFT},
    {U"は*段階大きな文字", CMD_LARGE, 0, 0},
    {U"は大文字", CMD_LARGE, FIXED, 2},
    {U"は中文字", CMD_LARGE, FIXED, 1},
    {U"はゴシック体", CMD_GOTHIC, 0, 0},
    {U"は斜体", CMD_ITALIC, 0, 0},
    {U"はイタリック体", CMD_ITALIC, 0, 0},
    {U"は割り注", CMD_WARICHU, 0, 0},
    {U"はキャプション", CMD_CAPTION, 0, 0},
};

// The command that closes a command of TABLE_T around its target.
constexpr uint8_t endCommandOf(uint8_t command)
{
    switch (command) {
    case CMD_HEADING: return CMD_HEADING_END;
    case CMD_BOLD: return CMD_BOLD_END;
    case CMD_TATECHUYOKO: return CMD_TATECHUYOKO_END;
    case CMD_SIDEWAYS: return CMD_SIDEWAYS_END;
    case CMD_EMPHASIS: return CMD_EMPHASIS_END;
    case CMD_SIDE_LINE: return CMD_SIDE_LINE_END;
    case CMD_SMALL: return CMD_SMALL_END;
    case CMD_FRAME: return CMD_FRAME_END;
    case CMD_LARGE: return CMD_LARGE_END;
    case CMD_GOTHIC: return CMD_GOTHIC_END;
    case CMD_ITALIC: return CMD_ITALIC_END;
    case CMD_WARICHU: return CMD_WARICHU_END;
    case CMD_CAPTION: return CMD_CAPTION_END;
    }
    return 0;
}

static_assert(std::all_of(std::begin(TABLE_T), std::end(TABLE_T),
                          [](const Entry &e) { return endCommandOf(e.command) != 0; }),
              "every command of TABLE_T has an end command");

template <size_t N> constexpr size_t count(const Entry (&)[N]) { return N; }

inline bool isKanji(uint32_t c)
{
    if (c >= 0x4E00 && c <= 0x9FFF)
        return true; // the common block first
    if (c < 0x2E80)
        return false;
    return (c >= 0x2E80 && c <= 0x2EF3) || (c >= 0x2F00 && c <= 0x2FD5) || (c >= 0x3400 && c <= 0x4DB5) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2A6D6) ||
           (c >= 0x2F800 && c <= 0x2FA1D) || c == 0x3005 || c == 0x3006 || c == 0x3007 || c == 0x303B || c == 0x30F6;
}

bool isAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A text span of the line.
struct Span {
    const uint32_t *p;
    size_t n;
    uint32_t operator[](size_t i) const { return p[i]; }
    Span from(size_t i) const { return i < n ? Span {p + i, n - i} : Span {p + n, 0}; }
    bool startsWith(const char32_t *s) const
    {
        size_t i = 0;
        for (; s[i]; i++)
            if (i >= n || p[i] != static_cast<uint32_t>(s[i]))
                return false;
        return true;
    }
    size_t find(uint32_t c, size_t start = 0) const
    {
        for (size_t i = start; i < n; i++)
            if (p[i] == c)
                return i;
        return NONE;
    }
};

// Matches the whole text against a pattern; the numbers met by '*' go to
// nums in order (255 when no digit stood there, at most 99).
bool matchPattern(const char32_t *pat, Span text, uint8_t nums[2])
{
    nums[0] = nums[1] = CT_NO_OPERAND;
    size_t i = 0;
    int k = 0;
    for (; *pat; pat++) {
        if (*pat == U'*') {
            unsigned v = 0;
            bool any = false;
            while (i < text.n && text[i] >= 0xFF10 && text[i] <= 0xFF19) {
                v = v * 10 + (text[i] - 0xFF10);
                if (v > 99)
                    v = 99;
                any = true;
                i++;
            }
            if (k < 2)
                nums[k++] = any ? static_cast<uint8_t>(v) : CT_NO_OPERAND;
        } else {
            if (i >= text.n || text[i] != static_cast<uint32_t>(*pat))
                return false;
            i++;
        }
    }
    return i == text.n;
}

struct Match {
    uint8_t command;
    uint8_t a, b;
    uint8_t flags;
};

bool matchTable(const Entry *table, size_t n, Span text, Match *m)
{
    for (size_t i = 0; i < n; i++) {
        uint8_t nums[2];
        if (!matchPattern(table[i].pattern, text, nums))
            continue;
        const Entry &e = table[i];
        m->command = e.command;
        m->flags = e.flags;
        if (e.flags & FIXED) {
            m->a = e.value;
            m->b = CT_NO_OPERAND;
        } else {
            m->a = nums[0];
            m->b = nums[1];
        }
        if (e.command == CMD_BOTTOM_LINE || e.command == CMD_BOTTOM_BLOCK)
            m->a = static_cast<uint8_t>((m->a == CT_NO_OPERAND ? 0 : m->a) + 1);
        return true;
    }
    return false;
}

// The items of a line are segments: a stretch of characters of the line
// array sharing one tag (plain, or ruby t - 1 of rubies_), a command or an
// illustration (start then indexes extras_). Characters are never copied out
// of the line; an external character overwrites the ※ it stood at.
constexpr uint32_t TAG_PLAIN = 0;
constexpr uint32_t TAG_COMMAND = 0xFFFFFFFEu;
constexpr uint32_t TAG_ILLUSTRATION = 0xFFFFFFFDu;

bool isCharTag(uint32_t t) { return t < TAG_ILLUSTRATION; }

struct Segment {
    uint32_t start;
    uint32_t len;
    uint32_t tag;
};

struct Extra {
    uint8_t command, a, b;
    uint32_t nameStart, nameLen; // illustration file name in the line
};

struct RubyText {
    uint32_t start, len; // in the line
};

// One bit per UTF-16 unit that the line reader must handle apart: line
// ends, U+0000, surrogates and U+FEFF. They are rare, so the branch on them
// is well predicted; the notation characters, one in a few characters of a
// book with ruby, are noted without a branch (isNoteChar).
struct SpecialUnits {
    uint64_t bits[1024] = {};
    constexpr SpecialUnits()
    {
        for (uint32_t u : {0u, uint32_t('\n'), uint32_t('\r'), 0xFEFFu})
            bits[u >> 6] |= uint64_t(1) << (u & 63);
        for (uint32_t u = 0xD800; u <= 0xDFFF; u++)
            bits[u >> 6] |= uint64_t(1) << (u & 63);
    }
    bool operator()(uint32_t u) const { return (bits[u >> 6] >> (u & 63)) & 1; }
};
constexpr SpecialUnits isSpecialUnit;

// ｜ 《 ※ ［ 〔 as 0 or 1.
inline uint32_t isNoteChar(uint32_t u)
{
    return static_cast<uint32_t>(u == RUBY_BAR) | static_cast<uint32_t>(u == RUBY_OPEN) |
           static_cast<uint32_t>(u == GAIJI_MARK) | static_cast<uint32_t>(u == NOTE_OPEN) |
           static_cast<uint32_t>(u == ACCENT_OPEN);
}

// The ］ closing an annotation whose text starts at from; an annotation
// opened by ［＃ inside it is closed first. Without a balanced close, the
// first ］.
size_t findNoteClose(Span l, size_t from)
{
    size_t depth = 0;
    for (size_t j = from; j < l.n; j++) {
        if (l[j] == NOTE_CLOSE) {
            if (depth == 0)
                return j;
            depth--;
        } else if (l[j] == NOTE_OPEN && j + 1 < l.n && l[j + 1] == NOTE_HASH) {
            depth++;
            j++;
        }
    }
    return l.find(NOTE_CLOSE, from);
}

// The 」 ending the target of ［＃「…」…］, passing over annotations in it.
size_t findTargetClose(Span x)
{
    // Quotes inside the target pair up; without a pair, the first 」.
    size_t first = NONE;
    size_t depth = 0;
    for (size_t j = 1; j < x.n; j++) {
        if (x[j] == QUOTE_OPEN) {
            depth++;
            continue;
        }
        if (x[j] == QUOTE_CLOSE) {
            if (first == NONE)
                first = j;
            if (depth == 0)
                return j;
            depth--;
            continue;
        }
        if (x[j] == NOTE_OPEN && j + 1 < x.n && x[j + 1] == NOTE_HASH) {
            const size_t k = findNoteClose(x, j + 2);
            if (k != NONE)
                j = k;
        }
    }
    return first;
}

// Reads the decimal number at text[*i] (ASCII digits); false without digits.
bool readDecimal(Span text, size_t *i, unsigned *value)
{
    unsigned v = 0;
    size_t start = *i;
    while (*i < text.n && text[*i] >= '0' && text[*i] <= '9') {
        if (v < 100000)
            v = v * 10 + (text[*i] - '0');
        (*i)++;
    }
    *value = v;
    return *i > start;
}

// plane-row-cell of JIS X 0213; 0 when malformed or without a character.
uint32_t readJisReference(Span text, JisCharConverter *jis)
{
    size_t i = 0;
    unsigned p, r, c;
    if (!readDecimal(text, &i, &p) || i >= text.n || text[i] != '-')
        return 0;
    i++;
    if (!readDecimal(text, &i, &r) || i >= text.n || text[i] != '-')
        return 0;
    i++;
    if (!readDecimal(text, &i, &c))
        return 0;
    if ((p != 1 && p != 2) || r > 96 || c > 96)
        return 0;
    return jisCharToCodePoint(jis, static_cast<int>(p), static_cast<int>(r), static_cast<int>(c));
}

int hexValue(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The output block of a large document: its pages are all fresh, and a
// first touch of each 4 KiB page costs a fault. Aligned to 2 MiB and marked
// for transparent huge pages the block fills with a few faults instead;
// where the system has none the advice changes nothing. The block stays
// one of the heap's (mem_free, realloc), only its start is aligned.
void useHugePages(Buf *buf)
{
    const size_t size = static_cast<size_t>(buf->allocated);
    if (size < MEM_HUGE_PAGE)
        return;
    auto *block = static_cast<uint8_t *>(mem_alloc_aligned(size, static_cast<int>(MEM_HUGE_PAGE)));
    if (!block)
        return; // the first block serves
    mem_free(buf->data);
    buf->data = block;
    mem_advise_huge_pages(block, size);
}

// An annotation that only stands for annotations in general: empty, or dots.
bool isLegendNote(Span x)
{
    for (size_t i = 0; i < x.n; i++)
        if (x[i] != 0x2026 && x[i] != 0x22EF) // … ⋯
            return false;
    return true;
}

bool endsWith(Span x, const char32_t *s)
{
    size_t n = std::char_traits<char32_t>::length(s);
    if (n > x.n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (x[x.n - n + i] != static_cast<uint32_t>(s[i]))
            return false;
    return true;
}

bool contains(Span x, const char32_t *s)
{
    size_t n = std::char_traits<char32_t>::length(s);
    for (size_t i = 0; i + n <= x.n; i++)
        if (Span {x.p + i, n}.startsWith(s))
            return true;
    return false;
}

// Notes about the source edition, the input or the text's history, which
// change nothing on the page: 「…」は底本では「…」, 「…」はママ, ルビの「…」
// は…, 本文終わり, 「…」は…の誤り and the like.
bool isEditorialNote(Span x)
{
    static constexpr const char32_t *WHOLE[] = {U"本文終わり", U"底本では", U"ママ", U"入力者注", U"校訂者注"};
    for (const char32_t *w : WHOLE)
        if (x.startsWith(w) && x.n == std::char_traits<char32_t>::length(w))
            return true;
    static constexpr const char32_t *ENDINGS[] = {
        U"はママ",     U"の誤り",   U"の誤植",       U"はママとした", U"ではママ",     U"に同じ",         U"の誤記",
        U"と思われる", U"か",       U"を補った",     U"を削除",       U"と修正",       U"に修正",         U"に訂正",
        U"と訂正",     U"とする",   U"は底本のまま", U"のママ",       U"は原文のまま", U"はそれぞれママ", U"底本通り",
        U"底本のまま", U"」はママ", U"は不明",       U"判読不可",     U"は判読できず",
    };
    for (const char32_t *e : ENDINGS)
        if (endsWith(x, e))
            return true;
    static constexpr const char32_t *PARTS[] = {
        U"は底本では", U"底本では", U"ルビの「", U"ルビは",     U"ルビを",   U"のルビ", U"は初出では",
        U"初出では",   U"親本では", U"は親本",   U"底本の親本", U"は、底本", U"の誤り", U"入力者",
        U"校正者",     U"編集者",   U"は全集",   U"原文",       U"原本では",
    };
    for (const char32_t *part : PARTS)
        if (contains(x, part))
            return true;
    return false;
}

class Parser {
public:
    explicit Parser(Buf *out) : out_(out) { }
    ~Parser() { jisCharConverterFree(jis_); }

    // Decodes and parses a piece of UTF-16BE text and returns the bytes
    // used; the rest (a CR or high surrogate that may pair with what
    // follows, an odd byte) starts the next piece. The last piece is used
    // whole and ends the text.
    size_t feed(const uint8_t *text, size_t bytes, bool last);
    // The same for code points; a CR at the end waits for the next piece.
    size_t feedCodePoints(const uint32_t *cps, size_t count, bool last);
    bool failed() const { return failed_; }
    bool ended() const { return done_; }
    bool notUnicode() const { return notUnicode_; }
    void collectUnknown(std::vector<UnknownAnnotation> *list) { unknown_ = list; }

private:
    template <typename Units> size_t feedUnits(const Units &in, bool last);
    void endLine();
    void parseLine();
    bool writeLine();

    void addChars(size_t start, size_t n)
    {
        segs_.push_back(Segment {static_cast<uint32_t>(start), static_cast<uint32_t>(n), TAG_PLAIN});
    }
    void addCommand(uint8_t command, uint8_t a, uint8_t b) { insertCommand(segs_.size(), command, a, b); }
    void insertCommand(size_t at, uint8_t command, uint8_t a, uint8_t b)
    {
        extras_.push_back(Extra {command, a, b, 0, 0});
        insertSegment(at, Segment {static_cast<uint32_t>(extras_.size() - 1), 0, TAG_COMMAND});
    }
    // Inserts before index at; what is inserted at the marker belongs before
    // the explicit ruby base, so the marker moves on with its segment.
    void insertSegment(size_t at, Segment g)
    {
        if (at == segs_.size())
            segs_.push_back(g);
        else
            segs_.insert(segs_.begin() + static_cast<std::ptrdiff_t>(at), g);
        if (marker_ != NONE && at <= marker_)
            marker_++;
        if (bar_ != NONE && at <= bar_)
            bar_++;
    }
    uint32_t lastChar(const Segment &g) const { return line_[g.start + g.len - 1]; }
    void attachRuby(size_t start, size_t len);
    size_t rubyClose(Span l, size_t from);
    size_t lineNoteClose(Span l, size_t from);
    void externalChar(Span x, size_t at);
    uint32_t externalCode(Span x);
    Span targetText(Span target);
    void annotation(Span x);
    bool keyword(Span x, Match *m);
    bool compound(Span x, bool *standalone);
    void noteUnknown(Span x);
    bool kanbunMark(Span x);
    size_t splitTarget(Span target);
    bool applyTarget(Span target, const Match &m);
    bool applyNote(Span target, Span note);
    bool illustration(Span x);
    uint32_t offsetOf(const uint32_t *p) const { return static_cast<uint32_t>(p - line_.data()); }
    JisCharConverter *jisConverter();

    Buf *out_;
    std::vector<uint32_t> line_;  // grows to the longest line; lineLen_ in use
    size_t lineLen_ = 0;          // of the line being decoded, then parsed
    bool done_ = false;           // the text ended
    bool failed_ = false;         // out of memory for the output
    bool notUnicode_ = false;     // a code point fed was a surrogate or above U+10FFFF
    std::vector<uint32_t> notes_; // positions of ｜ 《 ※ ［ in the line; noteCount_ in use
    size_t noteCount_ = 0;
    std::vector<Segment> segs_;
    std::vector<Extra> extras_;
    std::vector<RubyText> rubies_;
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> target_; // a target with the annotations in it resolved
    std::string name_;
    size_t marker_ = NONE; // index of the first segment of an explicit ruby base
    size_t bar_ = NONE;    // the segment of the ｜ that set the marker, until a ruby takes it
    struct ForwardScan {
        size_t from = NONE; // the last search began here
        size_t at = NONE;   // and found this
        size_t find(Span l, uint32_t c, size_t from);
    };
    static constexpr uint32_t NO_CLOSE = 0xFFFFFFFFu;
    bool closesFound_ = false;
    std::vector<uint32_t> closeOf_; // for each ［＃ of the line, its balanced ］ or NO_CLOSE
    std::vector<uint32_t> opens_;
    ForwardScan noteScan_, rubyScan_, accentScan_;
    bool noLineEnd_ = false;
    int32_t lineNo_ = 0;
    JisCharConverter *jis_ = nullptr;
    std::vector<UnknownAnnotation> *unknown_ = nullptr;
};

// Decoding UTF-16BE units: a unit is two bytes, a surrogate pair makes one
// code point, an unpaired surrogate becomes U+FFFD.
struct Utf16Units {
    static constexpr bool WIDE = false;
    const uint8_t *text;
    size_t count;
    uint32_t at(size_t i) const { return (uint32_t(text[2 * i]) << 8) | text[2 * i + 1]; }
    static bool mayPair(uint32_t u) { return u == '\r' || (u >= 0xD800 && u <= 0xDBFF); }
    static bool special(uint32_t u) { return isSpecialUnit(u); }
    // A surrogate at i - 1; advances over a low half that pairs with it.
    uint32_t surrogate(uint32_t u, size_t *i) const
    {
        const uint32_t low = *i < count ? at(*i) : 0;
        if (u <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
            (*i)++;
            return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        }
        return REPLACEMENT;
    }
};

// Code points as they are; a surrogate code point becomes U+FFFD.
struct CodePoints {
    static constexpr bool WIDE = true;
    const uint32_t *cps;
    size_t count;
    uint32_t at(size_t i) const { return cps[i]; }
    static bool mayPair(uint32_t u) { return u == '\r'; }
    // Values above U+10FFFF go the special way too, to be marked.
    static bool special(uint32_t u) { return u < 0x10000 ? isSpecialUnit(u) : u > 0x10FFFF; }
    uint32_t surrogate(uint32_t, size_t *) const { return REPLACEMENT; }
};

template <typename Units> size_t Parser::feedUnits(const Units &in, bool last)
{
    const size_t units = in.count;
    // A CR (or a high surrogate) at the end may pair with the next piece.
    size_t limit = units;
    if (!last && limit > 0 && Units::mayPair(in.at(limit - 1)))
        limit--;
    size_t pos = 0;
    while (!done_ && !failed_ && pos < limit) {
        // One pass decodes the line and notes where notation characters are;
        // the line array holds room for the rest of the piece.
        if (line_.size() < lineLen_ + (limit - pos))
            line_.resize(std::max(line_.size() * 2, std::max(lineLen_ + (limit - pos), LINE_INITIAL)));
        // Room for a note at every character, and one written past the last.
        if (notes_.size() < lineLen_ + (limit - pos) + 1)
            notes_.resize(line_.size() + 1);
        uint32_t *out = line_.data();
        uint32_t *notes = notes_.data();
        size_t k = noteCount_;
        size_t n = lineLen_;
        bool ended = false;
        bool textEnd = false;
        while (pos < limit) {
            uint32_t u = in.at(pos);
            pos++;
            if (Units::special(u)) {
                if (u == '\n') {
                    ended = true;
                    break;
                }
                if (u == '\r') {
                    if (pos < units && in.at(pos) == '\n')
                        pos++;
                    ended = true;
                    break;
                }
                if (u == 0) {
                    textEnd = n == 0; // U+0000 at a line start ends the text
                    ended = true;
                    break;
                }
                if (u == 0xFEFF)
                    continue;
                if (u > 0xFFFF) {
                    notUnicode_ = true; // code points above U+10FFFF
                } else {
                    if constexpr (Units::WIDE)
                        notUnicode_ = true;
                    u = in.surrogate(u, &pos);
                }
            }
            notes[k] = static_cast<uint32_t>(n);
            k += isNoteChar(u);
            out[n++] = u;
        }
        lineLen_ = n;
        noteCount_ = k;
        if (!ended)
            break; // the line goes on in the next piece
        if (textEnd) {
            done_ = true;
            break;
        }
        endLine();
    }
    if (last && !done_ && !failed_ && lineLen_ > 0)
        endLine();
    if (last)
        done_ = true;
    return done_ || failed_ ? units : pos;
}

size_t Parser::feed(const uint8_t *text, size_t bytes, bool last)
{
    if (done_ || failed_)
        return bytes;
    // A final odd byte is not a unit.
    const size_t used = feedUnits(Utf16Units {text, bytes / 2}, last);
    return done_ || failed_ ? bytes : used * 2;
}

size_t Parser::feedCodePoints(const uint32_t *cps, size_t count, bool last)
{
    if (done_ || failed_)
        return count;
    return feedUnits(CodePoints {cps, count}, last);
}

void Parser::endLine()
{
    parseLine();
    if (!writeLine())
        failed_ = true;
    lineNo_++;
    lineLen_ = 0;
    noteCount_ = 0;
}

void Parser::parseLine()
{
    segs_.clear();
    extras_.clear();
    rubies_.clear();
    marker_ = NONE;
    bar_ = NONE;
    noLineEnd_ = false;
    closesFound_ = false;
    noteScan_ = rubyScan_ = accentScan_ = ForwardScan();
    const Span l {line_.data(), lineLen_};
    size_t i = 0;
    size_t note = 0; // first entry of notes_ that may lie at or after i
    while (i < l.n) {
        while (note < noteCount_ && notes_[note] < i)
            note++;
        const size_t next = note < noteCount_ ? notes_[note] : l.n;
        if (next > i) {
            addChars(i, next - i);
            noLineEnd_ = false;
            i = next;
            continue;
        }
        const uint32_t c = l[i];
        if (c == RUBY_BAR) {
            // The ｜ stays in the text unless a ruby follows and takes the
            // base it marks (the legend at the head of a book shows ｜).
            bar_ = segs_.size();
            addChars(i, 1);
            marker_ = segs_.size();
            noLineEnd_ = false;
            i++;
            continue;
        }
        if (c == RUBY_OPEN) {
            size_t j = rubyClose(l, i + 1);
            if (j != NONE && j > i + 1) {
                attachRuby(i + 1, j - i - 1);
                marker_ = bar_ = NONE;
                noLineEnd_ = false;
                i = j + 1;
                continue;
            }
            marker_ = bar_ = NONE;
        } else if (c == ACCENT_OPEN) {
            // 〔e'te'〕: accent notation, composed in place; the brackets
            // only mark it. Other text in 〔〕 stays as it is.
            const size_t j = accentScan_.find(l, ACCENT_CLOSE, i + 1);
            if (j != NONE && accentTextComposes(l.p + i + 1, j - i - 1)) {
                addChars(i, accentCompose(line_.data() + i + 1, j - i - 1, line_.data() + i));
                noLineEnd_ = false;
                i = j + 1;
                continue;
            }
        } else if (c == GAIJI_MARK) {
            if (i + 2 < l.n && l[i + 1] == NOTE_OPEN && l[i + 2] == NOTE_HASH) {
                size_t k = lineNoteClose(l, i + 3);
                if (k != NONE && k > i + 3) {
                    externalChar(Span {l.p + i + 3, k - i - 3}, i);
                    noLineEnd_ = false;
                    i = k + 1;
                    continue;
                }
            }
        } else { // NOTE_OPEN
            if (i + 1 < l.n && l[i + 1] == NOTE_HASH) {
                size_t k = lineNoteClose(l, i + 2);
                // ［＃］ and ［＃…］, as the legend at the head of a book
                // shows them, stay as written.
                if (k != NONE && !isLegendNote(Span {l.p + i + 2, k - i - 2})) {
                    annotation(Span {l.p + i + 2, k - i - 2});
                    i = k + 1;
                    continue;
                }
            }
        }
        addChars(i, 1); // a notation character that stays in the text
        noLineEnd_ = false;
        i++;
    }
}

// The first c at or after from; searches that go forward over the line
// reuse the last answer, so a line of unclosed brackets is read once.
size_t Parser::ForwardScan::find(Span l, uint32_t c, size_t from)
{
    if (from >= this->from && (at == NONE || at >= from))
        return at;
    this->from = from;
    at = l.find(c, from);
    return at;
}

size_t Parser::rubyClose(Span l, size_t from) { return rubyScan_.find(l, RUBY_CLOSE, from); }

// The ］ closing the annotation whose text starts at from (after ［＃), as
// findNoteClose gives it. The balanced closes of the whole line are paired
// in one pass when the line first needs one.
size_t Parser::lineNoteClose(Span l, size_t from)
{
    if (!closesFound_) {
        closeOf_.resize(l.n);
        opens_.clear();
        for (size_t j = 0; j < l.n; j++) {
            if (l[j] == NOTE_CLOSE) {
                if (!opens_.empty()) {
                    closeOf_[opens_.back()] = static_cast<uint32_t>(j);
                    opens_.pop_back();
                }
            } else if (l[j] == NOTE_OPEN && j + 1 < l.n && l[j + 1] == NOTE_HASH) {
                closeOf_[j] = NO_CLOSE;
                opens_.push_back(static_cast<uint32_t>(j));
                j++;
            }
        }
        closesFound_ = true;
    }
    const uint32_t k = closeOf_[from - 2];
    return k != NO_CLOSE ? k : noteScan_.find(l, NOTE_CLOSE, from);
}

void Parser::attachRuby(size_t start, size_t len)
{
    rubies_.push_back(RubyText {static_cast<uint32_t>(start), static_cast<uint32_t>(len)});
    const uint32_t tag = static_cast<uint32_t>(rubies_.size()); // ruby index + 1
    if (marker_ != NONE) {
        for (size_t k = marker_; k < segs_.size(); k++)
            if (isCharTag(segs_[k].tag))
                segs_[k].tag = tag;
        if (bar_ != NONE) {
            segs_.erase(segs_.begin() + static_cast<std::ptrdiff_t>(bar_));
            bar_ = NONE;
        }
        return;
    }
    size_t k = segs_.size();
    while (k > 0 && segs_[k - 1].tag == TAG_COMMAND)
        k--;
    if (k == 0 || segs_[k - 1].tag != TAG_PLAIN)
        return; // none, an illustration, or ruby already
    const bool ascii = isAsciiLetter(lastChar(segs_[k - 1]));
    if (!ascii && !isKanji(lastChar(segs_[k - 1])))
        return;
    // The base is the run right before the ruby: a command before it (the
    // end of an emphasis, an alignment) ends the run too.
    while (k > 0) {
        Segment &g = segs_[k - 1];
        if (g.tag != TAG_PLAIN)
            break;
        uint32_t m = 0; // characters of the class at the end of g
        while (m < g.len) {
            const uint32_t cp = line_[g.start + g.len - 1 - m];
            if (ascii ? !isAsciiLetter(cp) : !isKanji(cp))
                break;
            m++;
        }
        if (m == g.len) {
            g.tag = tag;
            k--;
            continue;
        }
        if (m > 0) {
            const Segment base {g.start + g.len - m, m, tag};
            g.len -= m;
            insertSegment(k, base);
        }
        break;
    }
}

void Parser::externalChar(Span x, size_t at)
{
    line_[at] = externalCode(x); // the ※ is not needed any more
    addChars(at, 1);
}

// The character of ※［＃x］; 〓 when the annotation gives none.
uint32_t Parser::externalCode(Span x)
{
    int depth = 0;
    size_t comma = NONE;
    for (size_t i = 0; i < x.n; i++) {
        if (x[i] == QUOTE_OPEN) {
            depth++;
        } else if (x[i] == QUOTE_CLOSE) {
            if (depth > 0)
                depth--;
        } else if (x[i] == IDEO_COMMA && depth == 0) {
            comma = i;
            break;
        }
    }
    if (comma == NONE)
        return GETA;
    Span rest = x.from(comma + 1);
    if (rest.n == 0)
        return GETA;
    uint32_t cp = 0;
    if (rest[0] == 'U' && rest.n > 2 && rest[1] == '+') {
        size_t i = 2;
        uint32_t v = 0;
        for (; i < rest.n && hexValue(rest[i]) >= 0; i++) {
            v = v * 16 + static_cast<uint32_t>(hexValue(rest[i]));
            if (v > 0x10FFFF)
                return GETA;
        }
        if (i > 2)
            cp = v;
    } else if (rest[0] >= '0' && rest[0] <= '9') {
        cp = readJisReference(rest, jisConverter());
    } else if (rest[0] == DAI) {
        size_t j = rest.find(JUN, 1);
        if (j != NONE)
            cp = readJisReference(rest.from(j + 1), jisConverter());
    }
    return cp != 0 && cp <= 0x10FFFF ? cp : GETA;
}

// A target as the line holds it: annotations inside it left out, external
// characters as the character they give.
Span Parser::targetText(Span target)
{
    if (target.find(NOTE_OPEN) == NONE)
        return target;
    target_.clear();
    for (size_t j = 0; j < target.n; j++) {
        const bool external = target[j] == GAIJI_MARK && j + 1 < target.n && target[j + 1] == NOTE_OPEN;
        const size_t open = external ? j + 1 : j;
        if (target[open] == NOTE_OPEN && open + 1 < target.n && target[open + 1] == NOTE_HASH) {
            const size_t k = findNoteClose(target, open + 2);
            if (k != NONE && k > open + 2) {
                if (external)
                    target_.push_back(externalCode(Span {target.p + open + 2, k - open - 2}));
                j = k;
                continue;
            }
        }
        target_.push_back(target[j]);
    }
    return Span {target_.data(), target_.size()};
}

// One annotation without a target against the table its start selects.
bool Parser::keyword(Span x, Match *m)
{
    if (x.n > 0 && x[0] == KAI)
        return matchTable(TABLE_P, count(TABLE_P), x.from(1), m);
    if (x.startsWith(U"ここから"))
        return matchTable(TABLE_B, count(TABLE_B), x.from(4), m);
    if (x.startsWith(U"ここで"))
        return matchTable(TABLE_E, count(TABLE_E), x.from(3), m);
    return matchTable(TABLE_G, count(TABLE_G), x, m);
}

// Known annotations joined by 、 (改ページ、ページの左右中央; 地付き、地より
// ２字アキ): each part as its own, only when every part is known. The
// line end is dropped when every part asks for it.
bool Parser::compound(Span x, bool *standalone)
{
    constexpr size_t MOST_PARTS = 4;
    Match parts[MOST_PARTS];
    size_t n = 0;
    size_t start = 0;
    for (size_t i = 0; i <= x.n; i++) {
        if (i < x.n && x[i] != IDEO_COMMA)
            continue;
        const Span part {x.p + start, i - start};
        if (n == MOST_PARTS || part.n == 0)
            return false;
        // ここから２字下げ、３字詰め: the later parts are of the same block.
        bool known = false;
        if (n > 0 && x.startsWith(U"ここから"))
            known = matchTable(TABLE_B, count(TABLE_B), part, &parts[n]);
        else if (n > 0 && x.startsWith(U"ここで"))
            known = matchTable(TABLE_E, count(TABLE_E), part, &parts[n]);
        known = known || keyword(part, &parts[n]);
        if (!known)
            return false;
        n++;
        start = i + 1;
    }
    if (n < 2)
        return false;
    *standalone = true;
    for (size_t k = 0; k < n; k++) {
        addCommand(parts[k].command, parts[k].a, parts[k].b);
        *standalone = *standalone && (parts[k].flags & STANDALONE);
    }
    return true;
}

void Parser::annotation(Span x)
{
    Match m {};
    bool matched = false;
    if (x.n > 0 && x[0] == QUOTE_OPEN) {
        size_t t = findTargetClose(x);
        if (t != NONE && t > 1 && matchTable(TABLE_T, count(TABLE_T), x.from(t + 1), &m)) {
            matched = applyTarget(targetText(Span {x.p + 1, t - 1}), m);
        } else if (t != NONE && t > 1) {
            // 「…」に「note」の注記
            const Span rest = x.from(t + 1);
            if (rest.startsWith(U"に「") && endsWith(rest, U"」の注記") && rest.n > 6 &&
                applyNote(targetText(Span {x.p + 1, t - 1}), Span {rest.p + 2, rest.n - 6})) {
                noLineEnd_ = false;
                return;
            }
        }
    } else {
        matched = keyword(x, &m);
        if (matched)
            addCommand(m.command, m.a, m.b);
    }
    if (matched) {
        noLineEnd_ = (m.flags & STANDALONE) != 0;
        return;
    }
    if (kanbunMark(x)) {
        noLineEnd_ = false;
        return;
    }
    bool standalone = false;
    if (x.n > 0 && x[0] != QUOTE_OPEN && x.find(IDEO_COMMA) != NONE && compound(x, &standalone)) {
        noLineEnd_ = standalone;
        return;
    }
    noLineEnd_ = illustration(x);
    if (!noLineEnd_ && unknown_ && !isEditorialNote(x))
        noteUnknown(x);
}

// Kanbun: return marks (レ, 一 二 三 四, 上 中 下, 甲 乙 丙 丁, 天 地 人 and
// their combinations such as 一レ) and reading kana in （…）, as small
// characters after the character they belong to.
bool Parser::kanbunMark(Span x)
{
    static constexpr char32_t MARKS[] = U"レ一二三四上中下甲乙丙丁天地人";
    uint8_t command = CMD_KAERITEN;
    Span chars = x;
    if (x.n >= 3 && x[0] == PAREN_OPEN && x[x.n - 1] == PAREN_CLOSE) {
        command = CMD_OKURIGANA;
        chars = Span {x.p + 1, x.n - 2};
        if (chars.find(NOTE_OPEN) != NONE || chars.find(QUOTE_OPEN) != NONE)
            return false;
    } else {
        constexpr size_t MOST_MARKS = 3;
        if (x.n == 0 || x.n > MOST_MARKS)
            return false;
        for (size_t i = 0; i < x.n; i++)
            if (std::char_traits<char32_t>::find(MARKS, std::size(MARKS) - 1, static_cast<char32_t>(x[i])) == nullptr)
                return false;
    }
    addCommand(command, CT_NO_OPERAND, CT_NO_OPERAND);
    addChars(offsetOf(chars.p), chars.n);
    addCommand(static_cast<uint8_t>(command + 1), CT_NO_OPERAND, CT_NO_OPERAND);
    return true;
}

void Parser::noteUnknown(Span x)
{
    UnknownAnnotation u;
    u.line = lineNo_;
    u.text = "［＃";
    for (size_t i = 0; i < x.n; i++) {
        char b[4];
        const int len = utf8_encode(x[i], b, 4);
        if (len > 0)
            u.text.append(b, static_cast<size_t>(len));
    }
    u.text += "］";
    unknown_->push_back(std::move(u));
}

// Splits off the characters that end the line so far and equal target;
// commands on the way are passed over. Returns the index of the target's
// first segment, NONE when the line does not end with it.
size_t Parser::splitTarget(Span target)
{
    size_t k = segs_.size();
    size_t t = target.n;
    uint32_t used = 0; // characters of segment k - 1 compared so far
    while (t > 0) {
        if (k == 0)
            return NONE;
        const Segment &g = segs_[k - 1];
        if (g.tag == TAG_COMMAND) {
            k--;
            continue;
        }
        if (!isCharTag(g.tag))
            return NONE;
        while (t > 0 && used < g.len) {
            if (line_[g.start + g.len - 1 - used] != target[t - 1])
                return NONE;
            used++;
            t--;
        }
        if (t > 0) {
            k--;
            used = 0;
        }
    }
    // The target starts inside segment k - 1, used characters before its end.
    Segment &g = segs_[k - 1];
    size_t at = k - 1;
    if (used < g.len) {
        const Segment tail {g.start + g.len - used, used, g.tag};
        g.len -= used;
        insertSegment(k, tail);
        at = k;
    }
    return at;
}

// Wraps the target in the command and its end command.
bool Parser::applyTarget(Span target, const Match &m)
{
    const size_t at = splitTarget(target);
    if (at == NONE)
        return false;
    insertCommand(at, m.command, m.a, m.b);
    addCommand(endCommandOf(m.command), CT_NO_OPERAND, CT_NO_OPERAND);
    return true;
}

// 「target」に「note」の注記: the note stands beside the target as a ruby
// does. A target that has ruby already keeps it and the note is dropped.
bool Parser::applyNote(Span target, Span note)
{
    if (note.n == 0)
        return false;
    const size_t at = splitTarget(target);
    if (at == NONE)
        return false;
    for (size_t k = at; k < segs_.size(); k++)
        if (segs_[k].tag != TAG_PLAIN && segs_[k].tag != TAG_COMMAND)
            return true;
    rubies_.push_back(RubyText {offsetOf(note.p), static_cast<uint32_t>(note.n)});
    const uint32_t tag = static_cast<uint32_t>(rubies_.size());
    for (size_t k = at; k < segs_.size(); k++)
        if (segs_[k].tag == TAG_PLAIN)
            segs_[k].tag = tag;
    return true;
}

// ［＃…（name、…）入る］ and ［＃…（name）入る］: an illustration item.
bool Parser::illustration(Span x)
{
    if (x.n < 2 || x[x.n - 2] != 0x5165 || x[x.n - 1] != 0x308B)
        return false;
    size_t open = x.find(PAREN_OPEN);
    if (open == NONE)
        return false;
    size_t end = open + 1;
    while (end < x.n && x[end] != IDEO_COMMA && x[end] != PAREN_CLOSE)
        end++;
    if (end == open + 1)
        return false;
    extras_.push_back(Extra {0, 0, 0, offsetOf(x.p + open + 1), static_cast<uint32_t>(end - open - 1)});
    segs_.push_back(Segment {static_cast<uint32_t>(extras_.size() - 1), 0, TAG_ILLUSTRATION});
    return true;
}

bool Parser::writeLine()
{
    if (!convTextPutLineStart(out_, lineNo_))
        return false;
    const size_t n = segs_.size();
    size_t i = 0;
    while (i < n) {
        const Segment &g = segs_[i];
        if (g.tag == TAG_COMMAND) {
            const Extra &e = extras_[g.start];
            if (!convTextPutCommand(out_, e.command, e.a, e.b))
                return false;
            i++;
        } else if (g.tag == TAG_ILLUSTRATION) {
            const Extra &e = extras_[g.start];
            name_.clear();
            for (uint32_t k = 0; k < e.nameLen; k++) {
                char u8[4];
                int len = utf8_encode(line_[e.nameStart + k], u8, 4);
                if (len > 0)
                    name_.append(u8, static_cast<size_t>(len));
            }
            if (!convTextPutIllustration(out_, name_.data(), name_.size()))
                return false;
            i++;
        } else {
            // Neighbouring segments with the same tag form one run.
            size_t j = i + 1;
            while (j < n && segs_[j].tag == g.tag)
                j++;
            const uint32_t *chars = line_.data() + g.start;
            size_t count = g.len;
            if (j > i + 1) {
                scratch_.clear();
                for (size_t k = i; k < j; k++)
                    scratch_.insert(scratch_.end(), line_.data() + segs_[k].start,
                                    line_.data() + segs_[k].start + segs_[k].len);
                chars = scratch_.data();
                count = scratch_.size();
            }
            bool ok;
            if (g.tag == TAG_PLAIN) {
                ok = convTextPutText(out_, chars, count);
            } else {
                const RubyText &r = rubies_[g.tag - 1];
                ok = convTextPutRuby(out_, chars, count, line_.data() + r.start, r.len);
            }
            if (!ok)
                return false;
            i = j;
        }
    }
    return noLineEnd_ || convTextPutLineEnd(out_);
}

JisCharConverter *Parser::jisConverter()
{
    if (!jis_)
        jis_ = jisCharConverterNew();
    return jis_;
}

} // namespace

struct DocumentParser::State {
    Buf buf;
    Parser parser {&buf};
    State() { buf_init_empty(&buf); }
    ~State() { buf_free(&buf); }
};

DocumentParser::DocumentParser() = default;
DocumentParser::~DocumentParser() = default;

bool DocumentParser::begin(size_t sizeHint)
{
    state_ = std::make_unique<State>();
    if (!convTextWriterInit(&state_->buf, sizeHint))
        return false;
    useHugePages(&state_->buf);
    return true;
}

size_t DocumentParser::feed(const uint8_t *text, size_t bytes, bool last)
{
    return state_ ? state_->parser.feed(text, bytes, last) : bytes;
}

size_t DocumentParser::feedCodePoints(const uint32_t *cps, size_t count, bool last)
{
    return state_ ? state_->parser.feedCodePoints(cps, count, last) : count;
}

void DocumentParser::collectUnknown(std::vector<UnknownAnnotation> *list)
{
    if (state_)
        state_->parser.collectUnknown(list);
}

bool DocumentParser::ended() const { return !state_ || state_->parser.ended(); }

bool DocumentParser::notUnicode() const { return state_ && state_->parser.notUnicode(); }

bool DocumentParser::finish(ConvTextBlock *out)
{
    if (!state_)
        return false;
    state_->parser.feed(nullptr, 0, true);
    Buf &buf = state_->buf;
    const bool ok = !state_->parser.failed() && convTextFinish(&buf);
    if (ok) {
        out->size = static_cast<size_t>(buf.used);
        out->data.reset(buf.data);
        buf_init_empty(&buf);
    }
    state_.reset();
    return ok;
}

bool parseDocument(MemBlock text, size_t size, ConvTextBlock *out)
{
    DocumentParser parser;
    if (!parser.begin(size))
        return false;
    const uint8_t *p = text ? text.get() : nullptr;
    if (!p)
        size = 0;
    // In pieces, so that the line array stays the size of the longest line.
    size_t at = 0;
    while (size - at > DocumentParser::PIECE) {
        at += parser.feed(p + at, DocumentParser::PIECE, false);
    }
    if (size > at)
        parser.feed(p + at, size - at, true);
    text.reset();
    return parser.finish(out);
}
