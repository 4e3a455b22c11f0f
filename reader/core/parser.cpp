#include "reader/core/parser.h"

#include <cstring>
#include <string>
#include <vector>

#include "reader/core/conv_text.h"
#include "reader/core/jis_char.h"
#include "toolkit/base/buf.h"
#include "toolkit/base/unicode.h"

namespace {

// Notation characters.
constexpr uint32_t RUBY_BAR = 0xFF5C;      // ｜
constexpr uint32_t RUBY_OPEN = 0x300A;     // 《
constexpr uint32_t RUBY_CLOSE = 0x300B;    // 》
constexpr uint32_t GAIJI_MARK = 0x203B;    // ※
constexpr uint32_t NOTE_OPEN = 0xFF3B;     // ［
constexpr uint32_t NOTE_HASH = 0xFF03;     // ＃
constexpr uint32_t NOTE_CLOSE = 0xFF3D;    // ］
constexpr uint32_t QUOTE_OPEN = 0x300C;    // 「
constexpr uint32_t QUOTE_CLOSE = 0x300D;   // 」
constexpr uint32_t IDEO_COMMA = 0x3001;    // 、
constexpr uint32_t PAREN_OPEN = 0xFF08;    // （
constexpr uint32_t PAREN_CLOSE = 0xFF09;   // ）
constexpr uint32_t KAI = 0x6539;           // 改
constexpr uint32_t DAI = 0x7B2C;           // 第
constexpr uint32_t JUN = 0x6E96;           // 準
constexpr uint32_t REPLACEMENT = 0xFFFD;

constexpr size_t NONE = static_cast<size_t>(-1);
constexpr size_t LINE_INITIAL = 4096;  // code points

// Flag bits of a keyword entry.
constexpr uint8_t STANDALONE = 1;  // the line end is dropped after it
constexpr uint8_t FIXED = 2;       // operand a is the entry's value

struct Entry {
    const char32_t* pattern;  // '*' stands for full-width digits
    uint8_t command;
    uint8_t flags;
    uint8_t value;
};

const Entry TABLE_G[] = {
    {U"*字下げ", 8, 0, 0},
    {U"縦中横", 18, 0, 0},
    {U"縦中横終わり", 19, 0, 0},
    {U"横組み", 20, 0, 0},
    {U"横組み終わり", 21, 0, 0},
    {U"太字", 16, 0, 0},
    {U"太字終わり", 17, 0, 0},
    {U"地付き", 13, 0, 0},
    {U"地から*字上げ", 13, 0, 0},
    {U"大見出し", 6, FIXED, 1},
    {U"中見出し", 6, FIXED, 2},
    {U"小見出し", 6, FIXED, 3},
    {U"大見出し終わり", 7, 0, 0},
    {U"中見出し終わり", 7, 0, 0},
    {U"小見出し終わり", 7, 0, 0},
    {U"傍点", 22, FIXED, 1},
    {U"白ゴマ傍点", 22, FIXED, 2},
    {U"丸傍点", 22, FIXED, 4},
    {U"白丸傍点", 22, FIXED, 5},
    {U"黒三角傍点", 22, FIXED, 6},
    {U"白三角傍点", 22, FIXED, 7},
    {U"二重丸傍点", 22, FIXED, 8},
    {U"蛇の目傍点", 22, FIXED, 3},
    {U"ばつ傍点", 22, FIXED, 9},
    {U"傍点終わり", 23, 0, 0},
    {U"白ゴマ傍点終わり", 23, 0, 0},
    {U"丸傍点終わり", 23, 0, 0},
    {U"白丸傍点終わり", 23, 0, 0},
    {U"黒三角傍点終わり", 23, 0, 0},
    {U"白三角傍点終わり", 23, 0, 0},
    {U"二重丸傍点終わり", 23, 0, 0},
    {U"蛇の目傍点終わり", 23, 0, 0},
    {U"ばつ傍点終わり", 23, 0, 0},
    {U"傍線", 24, FIXED, 1},
    {U"二重傍線", 24, FIXED, 2},
    {U"鎖線", 24, FIXED, 3},
    {U"破線", 24, FIXED, 4},
    {U"波線", 24, FIXED, 5},
    {U"傍線終わり", 25, 0, 0},
    {U"二重傍線終わり", 25, 0, 0},
    {U"鎖線終わり", 25, 0, 0},
    {U"破線終わり", 25, 0, 0},
    {U"波線終わり", 25, 0, 0},
    {U"ページの左右中央", 5, STANDALONE, 0},
};

const Entry TABLE_P[] = {
    {U"丁", 2, STANDALONE, 0},
    {U"ページ", 3, STANDALONE, 0},
    {U"頁", 3, STANDALONE, 0},
    {U"見開き", 4, STANDALONE, 0},
};

const Entry TABLE_B[] = {
    {U"横組み", 20, STANDALONE, 0},
    {U"*字下げ", 9, STANDALONE, 0},
    {U"*字下げ、折り返して*字下げ", 11, STANDALONE, 0},
    {U"改行天付き、折り返して*字下げ", 12, STANDALONE, 0},
    {U"地付き", 14, STANDALONE, 0},
    {U"地から*字上げ", 14, STANDALONE, 0},
    {U"太字", 16, STANDALONE, 0},
    {U"大見出し", 6, STANDALONE | FIXED, 1},
    {U"中見出し", 6, STANDALONE | FIXED, 2},
    {U"小見出し", 6, STANDALONE | FIXED, 3},
};

const Entry TABLE_E[] = {
    {U"横組み終わり", 21, STANDALONE, 0},
    {U"字下げ終わり", 10, STANDALONE, 0},
    {U"地付き終わり", 15, STANDALONE, 0},
    {U"字上げ終わり", 15, STANDALONE, 0},
    {U"太字終わり", 17, STANDALONE, 0},
    {U"大見出し終わり", 7, STANDALONE, 0},
    {U"中見出し終わり", 7, STANDALONE, 0},
    {U"小見出し終わり", 7, STANDALONE, 0},
};

const Entry TABLE_T[] = {
    {U"は縦中横", 18, 0, 0},
    {U"は横組み", 20, 0, 0},
    {U"は太字", 16, 0, 0},
    {U"は大見出し", 6, FIXED, 1},
    {U"は中見出し", 6, FIXED, 2},
    {U"は小見出し", 6, FIXED, 3},
    {U"に傍点", 22, FIXED, 1},
    {U"に白ゴマ傍点", 22, FIXED, 2},
    {U"に丸傍点", 22, FIXED, 4},
    {U"に白丸傍点", 22, FIXED, 5},
    {U"に黒三角傍点", 22, FIXED, 6},
    {U"に白三角傍点", 22, FIXED, 7},
    {U"に二重丸傍点", 22, FIXED, 8},
    {U"に蛇の目傍点", 22, FIXED, 3},
    {U"にばつ傍点", 22, FIXED, 9},
    {U"に傍線", 24, FIXED, 1},
    {U"に二重傍線", 24, FIXED, 2},
    {U"に鎖線", 24, FIXED, 3},
    {U"に破線", 24, FIXED, 4},
    {U"に波線", 24, FIXED, 5},
};

template <size_t N>
constexpr size_t count(const Entry (&)[N]) { return N; }

inline bool isKanji(uint32_t c) {
    if (c >= 0x4E00 && c <= 0x9FFF) return true;  // the common block first
    if (c < 0x2E80) return false;
    return (c >= 0x2E80 && c <= 0x2EF3) || (c >= 0x2F00 && c <= 0x2FD5) || (c >= 0x3400 && c <= 0x4DB5) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2A6D6) ||
           (c >= 0x2F800 && c <= 0x2FA1D) || c == 0x3005 || c == 0x3006 || c == 0x3007 || c == 0x303B ||
           c == 0x30F6;
}

bool isAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A text span of the line.
struct Span {
    const uint32_t* p;
    size_t n;
    uint32_t operator[](size_t i) const { return p[i]; }
    Span from(size_t i) const { return i < n ? Span{p + i, n - i} : Span{p + n, 0}; }
    bool startsWith(const char32_t* s) const {
        size_t i = 0;
        for (; s[i]; i++)
            if (i >= n || p[i] != static_cast<uint32_t>(s[i])) return false;
        return true;
    }
    size_t find(uint32_t c, size_t start = 0) const {
        for (size_t i = start; i < n; i++)
            if (p[i] == c) return i;
        return NONE;
    }
};

// Matches the whole text against a pattern; the numbers met by '*' go to
// nums in order (255 when no digit stood there, at most 99).
bool matchPattern(const char32_t* pat, Span text, uint8_t nums[2]) {
    nums[0] = nums[1] = CT_NO_OPERAND;
    size_t i = 0;
    int k = 0;
    for (; *pat; pat++) {
        if (*pat == U'*') {
            unsigned v = 0;
            bool any = false;
            while (i < text.n && text[i] >= 0xFF10 && text[i] <= 0xFF19) {
                v = v * 10 + (text[i] - 0xFF10);
                if (v > 99) v = 99;
                any = true;
                i++;
            }
            if (k < 2) nums[k++] = any ? static_cast<uint8_t>(v) : CT_NO_OPERAND;
        } else {
            if (i >= text.n || text[i] != static_cast<uint32_t>(*pat)) return false;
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

bool matchTable(const Entry* table, size_t n, Span text, Match* m) {
    for (size_t i = 0; i < n; i++) {
        uint8_t nums[2];
        if (!matchPattern(table[i].pattern, text, nums)) continue;
        const Entry& e = table[i];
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
    uint32_t nameStart, nameLen;  // illustration file name in the line
};

struct RubyText {
    uint32_t start, len;  // in the line
};


// One bit per UTF-16 unit that the line reader must look at: line ends,
// U+0000, surrogates, U+FEFF and the notation characters.
struct SpecialUnits {
    uint64_t bits[1024] = {};
    constexpr SpecialUnits() {
        for (uint32_t u : {0u, uint32_t('\n'), uint32_t('\r'), 0xFEFFu, RUBY_BAR, RUBY_OPEN, GAIJI_MARK, NOTE_OPEN})
            bits[u >> 6] |= uint64_t(1) << (u & 63);
        for (uint32_t u = 0xD800; u <= 0xDFFF; u++) bits[u >> 6] |= uint64_t(1) << (u & 63);
    }
    bool operator()(uint32_t u) const { return (bits[u >> 6] >> (u & 63)) & 1; }
};
constexpr SpecialUnits isSpecialUnit;

// Reads the decimal number at text[*i] (ASCII digits); false without digits.
bool readDecimal(Span text, size_t* i, unsigned* value) {
    unsigned v = 0;
    size_t start = *i;
    while (*i < text.n && text[*i] >= '0' && text[*i] <= '9') {
        if (v < 100000) v = v * 10 + (text[*i] - '0');
        (*i)++;
    }
    *value = v;
    return *i > start;
}

// plane-row-cell of JIS X 0213; 0 when malformed or without a character.
uint32_t readJisReference(Span text, JisCharConverter* jis) {
    size_t i = 0;
    unsigned p, r, c;
    if (!readDecimal(text, &i, &p) || i >= text.n || text[i] != '-') return 0;
    i++;
    if (!readDecimal(text, &i, &r) || i >= text.n || text[i] != '-') return 0;
    i++;
    if (!readDecimal(text, &i, &c)) return 0;
    if ((p != 1 && p != 2) || r > 96 || c > 96) return 0;
    return jisCharToCodePoint(jis, static_cast<int>(p), static_cast<int>(r), static_cast<int>(c));
}

int hexValue(uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

class Parser {
public:
    explicit Parser(Buf* out) : out_(out) {}
    ~Parser() { jisCharConverterFree(jis_); }

    bool run(const uint8_t* text, size_t size);

private:
    void parseLine();
    bool writeLine();

    void addChars(size_t start, size_t n) {
        segs_.push_back(Segment{static_cast<uint32_t>(start), static_cast<uint32_t>(n), TAG_PLAIN});
    }
    void addCommand(uint8_t command, uint8_t a, uint8_t b) { insertCommand(segs_.size(), command, a, b); }
    void insertCommand(size_t at, uint8_t command, uint8_t a, uint8_t b) {
        extras_.push_back(Extra{command, a, b, 0, 0});
        insertSegment(at, Segment{static_cast<uint32_t>(extras_.size() - 1), 0, TAG_COMMAND});
    }
    // Inserts before index at; what is inserted at the marker belongs before
    // the explicit ruby base, so the marker moves on with its segment.
    void insertSegment(size_t at, Segment g) {
        if (at == segs_.size())
            segs_.push_back(g);
        else
            segs_.insert(segs_.begin() + static_cast<std::ptrdiff_t>(at), g);
        if (marker_ != NONE && at <= marker_) marker_++;
    }
    uint32_t lastChar(const Segment& g) const { return line_[g.start + g.len - 1]; }
    void attachRuby(size_t start, size_t len);
    void externalChar(Span x, size_t at);
    void annotation(Span x);
    bool applyTarget(Span target, const Match& m);
    bool illustration(Span x);
    uint32_t offsetOf(const uint32_t* p) const { return static_cast<uint32_t>(p - line_.data()); }
    JisCharConverter* jisConverter();

    Buf* out_;
    std::vector<uint32_t> line_;  // grows to the longest line; lineLen_ in use
    size_t lineLen_ = 0;
    std::vector<uint32_t> notes_;  // positions of ｜ 《 ※ ［ in the line
    std::vector<Segment> segs_;
    std::vector<Extra> extras_;
    std::vector<RubyText> rubies_;
    std::vector<uint32_t> scratch_;
    std::string name_;
    size_t marker_ = NONE;   // index of the first segment of an explicit ruby base
    bool noLineEnd_ = false;
    int32_t lineNo_ = 0;
    JisCharConverter* jis_ = nullptr;
};

bool Parser::run(const uint8_t* text, size_t size) {
    const size_t units = size / 2;  // a final odd byte is not a unit
    size_t pos = 0;
    for (;;) {
        // One pass decodes the line and notes where notation characters are.
        uint32_t* out = line_.data();
        size_t cap = line_.size();
        size_t n = 0;
        bool ended = false;
        bool textEnd = false;
        notes_.clear();
        while (pos < units) {
            uint32_t u = (uint32_t(text[2 * pos]) << 8) | text[2 * pos + 1];
            pos++;
            if (isSpecialUnit(u)) {
                if (u == '\n') {
                    ended = true;
                    break;
                }
                if (u == '\r') {
                    if (pos < units && text[2 * pos] == 0 && text[2 * pos + 1] == '\n') pos++;
                    ended = true;
                    break;
                }
                if (u == 0) {
                    textEnd = n == 0;  // U+0000 at a line start ends the text
                    ended = true;
                    break;
                }
                if (u == 0xFEFF) continue;
                if (u - 0xD800 < 0x800) {
                    const uint32_t low = pos < units ? (uint32_t(text[2 * pos]) << 8) | text[2 * pos + 1] : 0;
                    if (u <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                        pos++;
                    } else {
                        u = REPLACEMENT;  // unpaired surrogate
                    }
                } else {
                    notes_.push_back(static_cast<uint32_t>(n));
                }
            }
            if (n == cap) {
                line_.resize(cap ? cap * 2 : LINE_INITIAL);
                cap = line_.size();
                out = line_.data();
            }
            out[n++] = u;
        }
        if (textEnd || (!ended && n == 0)) break;
        lineLen_ = n;
        parseLine();
        if (!writeLine()) return false;
        lineNo_++;
    }
    return convTextFinish(out_);
}

void Parser::parseLine() {
    segs_.clear();
    extras_.clear();
    rubies_.clear();
    marker_ = NONE;
    noLineEnd_ = false;
    const Span l{line_.data(), lineLen_};
    size_t i = 0;
    size_t note = 0;  // first entry of notes_ that may lie at or after i
    while (i < l.n) {
        while (note < notes_.size() && notes_[note] < i) note++;
        const size_t next = note < notes_.size() ? notes_[note] : l.n;
        if (next > i) {
            addChars(i, next - i);
            noLineEnd_ = false;
            i = next;
            continue;
        }
        const uint32_t c = l[i];
        if (c == RUBY_BAR) {
            marker_ = segs_.size();
            i++;
            continue;
        }
        if (c == RUBY_OPEN) {
            size_t j = l.find(RUBY_CLOSE, i + 1);
            if (j != NONE && j > i + 1) {
                attachRuby(i + 1, j - i - 1);
                marker_ = NONE;
                noLineEnd_ = false;
                i = j + 1;
                continue;
            }
            marker_ = NONE;
        } else if (c == GAIJI_MARK) {
            if (i + 2 < l.n && l[i + 1] == NOTE_OPEN && l[i + 2] == NOTE_HASH) {
                size_t k = l.find(NOTE_CLOSE, i + 3);
                if (k != NONE) {
                    externalChar(Span{l.p + i + 3, k - i - 3}, i);
                    noLineEnd_ = false;
                    i = k + 1;
                    continue;
                }
            }
        } else {  // NOTE_OPEN
            if (i + 1 < l.n && l[i + 1] == NOTE_HASH) {
                size_t k = l.find(NOTE_CLOSE, i + 2);
                if (k != NONE) {
                    annotation(Span{l.p + i + 2, k - i - 2});
                    i = k + 1;
                    continue;
                }
            }
        }
        addChars(i, 1);  // a notation character that stays in the text
        noLineEnd_ = false;
        i++;
    }
}

void Parser::attachRuby(size_t start, size_t len) {
    rubies_.push_back(RubyText{static_cast<uint32_t>(start), static_cast<uint32_t>(len)});
    const uint32_t tag = static_cast<uint32_t>(rubies_.size());  // ruby index + 1
    if (marker_ != NONE) {
        for (size_t k = marker_; k < segs_.size(); k++)
            if (isCharTag(segs_[k].tag)) segs_[k].tag = tag;
        return;
    }
    size_t k = segs_.size();
    while (k > 0 && segs_[k - 1].tag == TAG_COMMAND) k--;
    if (k == 0 || segs_[k - 1].tag != TAG_PLAIN) return;  // none, an illustration, or ruby already
    const bool ascii = isAsciiLetter(lastChar(segs_[k - 1]));
    if (!ascii && !isKanji(lastChar(segs_[k - 1]))) return;
    while (k > 0) {
        Segment& g = segs_[k - 1];
        if (g.tag == TAG_COMMAND) {
            k--;
            continue;
        }
        if (g.tag != TAG_PLAIN) break;
        uint32_t m = 0;  // characters of the class at the end of g
        while (m < g.len) {
            const uint32_t cp = line_[g.start + g.len - 1 - m];
            if (ascii ? !isAsciiLetter(cp) : !isKanji(cp)) break;
            m++;
        }
        if (m == g.len) {
            g.tag = tag;
            k--;
            continue;
        }
        if (m > 0) {
            const Segment base{g.start + g.len - m, m, tag};
            g.len -= m;
            insertSegment(k, base);
        }
        break;
    }
}

void Parser::externalChar(Span x, size_t at) {
    int depth = 0;
    size_t comma = NONE;
    for (size_t i = 0; i < x.n; i++) {
        if (x[i] == QUOTE_OPEN) {
            depth++;
        } else if (x[i] == QUOTE_CLOSE) {
            if (depth > 0) depth--;
        } else if (x[i] == IDEO_COMMA && depth == 0) {
            comma = i;
            break;
        }
    }
    if (comma == NONE) return;
    Span rest = x.from(comma + 1);
    if (rest.n == 0) return;
    uint32_t cp = 0;
    if (rest[0] == 'U' && rest.n > 2 && rest[1] == '+') {
        size_t i = 2;
        uint32_t v = 0;
        for (; i < rest.n && hexValue(rest[i]) >= 0; i++) {
            v = v * 16 + static_cast<uint32_t>(hexValue(rest[i]));
            if (v > 0x10FFFF) return;
        }
        if (i > 2) cp = v;
    } else if (rest[0] >= '0' && rest[0] <= '9') {
        cp = readJisReference(rest, jisConverter());
    } else if (rest[0] == DAI) {
        size_t j = rest.find(JUN, 1);
        if (j != NONE) cp = readJisReference(rest.from(j + 1), jisConverter());
    }
    if (cp >= 1 && cp <= 0x10FFFF) {
        line_[at] = cp;  // the ※ is not needed any more
        addChars(at, 1);
    }
}

void Parser::annotation(Span x) {
    Match m{};
    bool matched = false;
    if (x.n > 0 && x[0] == QUOTE_OPEN) {
        size_t t = x.find(QUOTE_CLOSE, 1);
        if (t != NONE && t > 1 && matchTable(TABLE_T, count(TABLE_T), x.from(t + 1), &m))
            matched = applyTarget(Span{x.p + 1, t - 1}, m);
    } else {
        if (x.n > 0 && x[0] == KAI)
            matched = matchTable(TABLE_P, count(TABLE_P), x.from(1), &m);
        else if (x.startsWith(U"ここから"))
            matched = matchTable(TABLE_B, count(TABLE_B), x.from(4), &m);
        else if (x.startsWith(U"ここで"))
            matched = matchTable(TABLE_E, count(TABLE_E), x.from(3), &m);
        else
            matched = matchTable(TABLE_G, count(TABLE_G), x, &m);
        if (matched) addCommand(m.command, m.a, m.b);
    }
    if (matched)
        noLineEnd_ = (m.flags & STANDALONE) != 0;
    else
        noLineEnd_ = illustration(x);
}

// Wraps the characters that end the line so far and equal target in the
// command and its end command; commands on the way are passed over.
bool Parser::applyTarget(Span target, const Match& m) {
    size_t k = segs_.size();
    size_t t = target.n;
    uint32_t used = 0;  // characters of segment k - 1 compared so far
    while (t > 0) {
        if (k == 0) return false;
        const Segment& g = segs_[k - 1];
        if (g.tag == TAG_COMMAND) {
            k--;
            continue;
        }
        if (!isCharTag(g.tag)) return false;
        while (t > 0 && used < g.len) {
            if (line_[g.start + g.len - 1 - used] != target[t - 1]) return false;
            used++;
            t--;
        }
        if (t > 0) {
            k--;
            used = 0;
        }
    }
    // The target starts inside segment k - 1, used characters before its end.
    Segment& g = segs_[k - 1];
    size_t at = k - 1;
    if (used < g.len) {
        const Segment tail{g.start + g.len - used, used, g.tag};
        g.len -= used;
        insertSegment(k, tail);
        at = k;
    }
    insertCommand(at, m.command, m.a, m.b);
    addCommand(static_cast<uint8_t>(m.command + 1), CT_NO_OPERAND, CT_NO_OPERAND);
    return true;
}

// ［＃…（name、…）入る］ and ［＃…（name）入る］: an illustration item.
bool Parser::illustration(Span x) {
    if (x.n < 2 || x[x.n - 2] != 0x5165 || x[x.n - 1] != 0x308B) return false;
    size_t open = x.find(PAREN_OPEN);
    if (open == NONE) return false;
    size_t end = open + 1;
    while (end < x.n && x[end] != IDEO_COMMA && x[end] != PAREN_CLOSE) end++;
    if (end == open + 1) return false;
    extras_.push_back(Extra{0, 0, 0, offsetOf(x.p + open + 1), static_cast<uint32_t>(end - open - 1)});
    segs_.push_back(Segment{static_cast<uint32_t>(extras_.size() - 1), 0, TAG_ILLUSTRATION});
    return true;
}

bool Parser::writeLine() {
    if (!convTextPutLineStart(out_, lineNo_)) return false;
    const size_t n = segs_.size();
    size_t i = 0;
    while (i < n) {
        const Segment& g = segs_[i];
        if (g.tag == TAG_COMMAND) {
            const Extra& e = extras_[g.start];
            if (!convTextPutCommand(out_, e.command, e.a, e.b)) return false;
            i++;
        } else if (g.tag == TAG_ILLUSTRATION) {
            const Extra& e = extras_[g.start];
            name_.clear();
            for (uint32_t k = 0; k < e.nameLen; k++) {
                char u8[4];
                int len = utf8_encode(line_[e.nameStart + k], u8, 4);
                if (len > 0) name_.append(u8, static_cast<size_t>(len));
            }
            if (!convTextPutIllustration(out_, name_.data(), name_.size())) return false;
            i++;
        } else {
            // Neighbouring segments with the same tag form one run.
            size_t j = i + 1;
            while (j < n && segs_[j].tag == g.tag) j++;
            const uint32_t* chars = line_.data() + g.start;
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
                const RubyText& r = rubies_[g.tag - 1];
                ok = convTextPutRuby(out_, chars, count, line_.data() + r.start, r.len);
            }
            if (!ok) return false;
            i = j;
        }
    }
    return noLineEnd_ || convTextPutLineEnd(out_);
}

JisCharConverter* Parser::jisConverter() {
    if (!jis_) jis_ = jisCharConverterNew();
    return jis_;
}

} // namespace

bool parseDocument(MemBlock text, size_t size, ConvTextBlock* out) {
    Buf buf;
    buf_init_empty(&buf);
    if (!convTextWriterInit(&buf, size)) return false;
    bool ok;
    {
        Parser parser(&buf);
        ok = parser.run(text.get(), text ? size : 0);
    }
    text.reset();
    if (!ok) {
        buf_free(&buf);
        return false;
    }
    out->size = static_cast<size_t>(buf.used);
    out->data.reset(buf.data);
    buf_init_empty(&buf);
    return true;
}
