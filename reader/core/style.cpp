// The Style record: defaults, copies, code-point sets, replacement pairs,
// page-area size and applying an edited style.
#include "reader/core/style.h"
#include "reader/core/style_screen.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

const char STYLE_SET_DEFAULT_TEXT[] = "<default>";

namespace {

// Closing brackets, sentence punctuation, iteration marks, the prolonged
// sound mark and small kana may not begin a line.
// clang-format off
const uint32_t DEFAULT_NOHEAD[] = {
    0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3019, 0x3017, 0x3001, 0x3002,
    0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0x0021, 0x003F, 0xFF01, 0xFF1F, 0x203C, 0x2047, 0x2048, 0x2049,
    0x30FD, 0x30FE, 0x309D, 0x309E, 0x3005, 0x303B, 0x309C, 0x2019, 0x201D, 0x309B, 0x301F, 0x30FC, 0x3041,
    0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6,
    // Hyphens and wave dashes, the other closing brackets, the lower half of
    // the repeat mark and the rarer small kana.
    0x2010, 0x2013, 0x301C, 0xFF5E, 0x30A0, 0xFF60, 0x2986, 0x00BB, 0x3035, 0x3095, 0x3096,
    0x31F0, 0x31F1, 0x31F2, 0x31F3, 0x31F4, 0x31F5, 0x31F6, 0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB, 0x31FC,
    0x31FD, 0x31FE, 0x31FF, 0};
// Opening brackets may not end a line.
const uint32_t DEFAULT_NOBOTTOM[] = {0xFF3B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E,
                                     0x3010, 0x3018, 0x3016, 0x301D, 0x2018, 0x201C,
                                     0xFF08, 0xFF5F, 0x2985, 0x00AB, 0};
// clang-format on
// The ideographic and full-width comma and full stop may hang.
const uint32_t DEFAULT_HANGING[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0};
// The two ellipses and the dashes may not be split.
const uint32_t DEFAULT_NOSEP[] = {0x2026, 0x2025, 0x2015, 0x2014, 0};
// The horizontal bar and the em dash (one class for line breaking), the box
// rules and the two- and three-em dashes.
const uint32_t DEFAULT_DASHES[] = {0x2015, 0x2014, 0x2500, 0x2501, 0x2E3A, 0x2E3B, 0};

const uint32_t *defaultSet(StyleSetKind kind)
{
    switch (kind) {
    case STYLE_NOHEAD: return DEFAULT_NOHEAD;
    case STYLE_NOBOTTOM: return DEFAULT_NOBOTTOM;
    case STYLE_HANGING_SET: return DEFAULT_HANGING;
    case STYLE_DASHES: return DEFAULT_DASHES;
    case STYLE_NOSEP: break;
    }
    return DEFAULT_NOSEP;
}

std::string toUtf8(const uint32_t *cps, size_t n)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < n; i++) {
        int len = utf8_encode(cps[i], buf, 4);
        if (len > 0)
            out.append(buf, size_t(len));
    }
    return out;
}

// Flag bits that change where lines and pages break, and those that change
// only how a page is drawn.
constexpr uint32_t LAYOUT_FLAGS = STYLE_HANGING | STYLE_ILLUSTRATIONS;
constexpr uint32_t DRAWING_FLAGS = STYLE_TILE_BACKGROUND | STYLE_STRAIGHT_LINES | STYLE_PRINT_FORMS;

// What a change of a field needs: the bits that need a new layout and those
// that need a redraw.
struct Change {
    uint32_t relayout, redraw;
};
constexpr Change NOTHING {0, 0};
constexpr Change LAYOUT {STYLE_ANY_CHANGE, 0};
constexpr Change DRAWING {0, STYLE_ANY_CHANGE};
constexpr Change FLAG_BITS {LAYOUT_FLAGS, DRAWING_FLAGS};

constexpr StyleField number(const char *key, StyleMember member, int64_t def, int64_t min, int64_t max, Change change,
                            StyleOutOfRange outside = STYLE_RANGE_CLAMP)
{
    return {.key = key,
            .member = member,
            .kind = STYLE_FIELD_DECIMAL,
            .def = def,
            .min = min,
            .max = max,
            .outside = outside,
            .relayout = change.relayout,
            .redraw = change.redraw};
}

constexpr StyleField colour(const char *key, uint32_t Style::*member, uint32_t def, std::optional<int64_t> missing = {})
{
    return {.key = key,
            .member = member,
            .kind = STYLE_FIELD_HEX,
            .def = def,
            .missing = missing,
            .redraw = STYLE_ANY_CHANGE};
}

constexpr StyleField text(const char *key, std::string Style::*member, const char *def, Change change, uint8_t renew)
{
    return {.key = key,
            .member = member,
            .kind = STYLE_FIELD_TEXT,
            .text = def,
            .relayout = change.relayout,
            .redraw = change.redraw,
            .renew = renew};
}

// A font description; its range is the pixel size the font is opened at.
constexpr StyleField font(const char *key, std::string Style::*member, const char *def)
{
    StyleField f = text(key, member, def, LAYOUT, STYLE_RENEW_FONTS);
    f.min = STYLE_FONT_MIN_PIXELS;
    f.max = STYLE_FONT_MAX_PIXELS;
    return f;
}

constexpr StyleField set(const char *key, StyleSet Style::*member, StyleFieldKind kind)
{
    return {.key = key, .member = member, .kind = kind, .relayout = STYLE_ANY_CHANGE};
}

constexpr int64_t NO_MIN = INT32_MIN;
constexpr int64_t NO_MAX = INT32_MAX;

// The fields in styles.conf order. A field the layout reads (layout_*.cpp,
// line_*.cpp, page_walk.cpp and the metrics of layout_context.cpp) is a
// LAYOUT row: page records laid out with its old value do not fit its new
// one. Margins, the spread's gap, dakuten, colours and the background are
// read only when a page is drawn. Counts and spacing from a file stay inside
// what the layout and drawing can work with (no empty or negative line or
// page counts, no unbounded page sizes); pages and dakuten outside their
// values read as the default. A group that lacks the ruby or the info colour
// reads it differently from a new style.
// clang-format off
constexpr StyleField FIELDS[] = {
    //     key          member            default  change   renewed
    text(  "name",      &Style::name,     "",      NOTHING, 0),
    //     key          member            default  min     max     change
    number("pages",     &Style::pages,     1,      1,      2,      LAYOUT, STYLE_RANGE_DEFAULT),
    number("chars",     &Style::chars,     32,     1,      200,    LAYOUT),
    number("lines",     &Style::lines,     15,     1,      200,    LAYOUT),
    // The layout reads both: the length of a column and the line pitch, so
    // where lines and pages break and how far a centred page moves.
    number("charspace", &Style::charspace, 0,      -200,   200,    LAYOUT),
    number("linespace", &Style::linespace, 80,     0,      1000,   LAYOUT),
    number("pagespace", &Style::pagespace, 30,     0,      1000,   DRAWING),
    number("flags",     &Style::flags,     STYLE_HANGING | STYLE_ILLUSTRATIONS,
                                                   NO_MIN, NO_MAX, FLAG_BITS),
    number("dakuten",   &Style::dakuten,   4,      0,      5,      DRAWING, STYLE_RANGE_DEFAULT),
    number("mgleft",    &Style::mgleft,    30,     0,      1000,   DRAWING),
    number("mgright",   &Style::mgright,   30,     0,      1000,   DRAWING),
    number("mgtop",     &Style::mgtop,     30,     0,      1000,   DRAWING),
    number("mgbottom",  &Style::mgbottom,  30,     0,      1000,   DRAWING),
    //     key          member            default   missing key
    colour("coltext",   &Style::coltext,  0x000000),
    colour("colruby",   &Style::colruby,  0x300909, 0x400000),
    colour("colinfo",   &Style::colinfo,  0x244D26, 0x007200),
    colour("colbkgnd",  &Style::colbkgnd, 0xFAF2E3),
    //     key          member            default
    // A novel is set in Mincho: fontconfig's serif face for Japanese.
    font(  "fontmain",  &Style::fontmain, "family=serif;size=14"),
    font(  "fontruby",  &Style::fontruby, "family=serif;size=7"),
    font(  "fontbold",  &Style::fontbold, "family=serif;size=14"),
    font(  "fontinfo",  &Style::fontinfo, "size=9"),
    //     key          member            default    change   renewed
    text(  "bkgndfile", &Style::bkgndfile, "",       DRAWING, STYLE_RENEW_BACKGROUND),
    set(   "nohead",    &Style::nohead,   STYLE_FIELD_SET),
    set(   "nobottom",  &Style::nobottom, STYLE_FIELD_SET),
    set(   "hanging",   &Style::hanging,  STYLE_FIELD_SET),
    set(   "nosep",     &Style::nosep,    STYLE_FIELD_SET),
    set(   "replace",   &Style::replace,  STYLE_FIELD_LIST),
    // Line adjustment; a style saved before these keys existed has both on.
    //     key          member            default  min     max     change
    number("compress",  &Style::compress,  1,      0,      1,      LAYOUT),
    number("justify",   &Style::justify,   1,      0,      1,      LAYOUT),
    // The page fills the window; a style saved before the key existed too.
    number("fit",       &Style::fit,       1,      0,      1,      LAYOUT),
    number("boldheadings", &Style::boldheadings, 1, 0,   1,      LAYOUT),
    // Digit runs of at most this many characters stand across the column.
    number("tcydigits", &Style::tcydigits, 2,      0,      3,      LAYOUT),
    // Read by the layout (ruby beside them) and by drawing (no seams).
    set(   "dashes",    &Style::dashes,   STYLE_FIELD_SET),
    number("largeheadings", &Style::largeheadings, 1, 0, 1,      LAYOUT),
    text(  "fontgothic", &Style::fontgothic, "",     LAYOUT, STYLE_RENEW_FONTS),
};
// clang-format on

} // namespace

std::span<const StyleField> styleFields() { return FIELDS; }

const StyleField *styleFieldOf(const char *key)
{
    for (const StyleField &f : FIELDS) {
        if (key && std::strcmp(f.key, key) == 0)
            return &f;
    }
    return nullptr;
}

int64_t styleFieldClamp(const StyleField &field, int64_t value)
{
    if (value >= field.min && value <= field.max)
        return value;
    return field.outside == STYLE_RANGE_CLAMP ? std::clamp(value, field.min, field.max) : field.def;
}

std::string &styleFieldText(Style *style, const StyleField &field)
{
    return style->*std::get<std::string Style::*>(field.member);
}

const std::string &styleFieldText(const Style *style, const StyleField &field)
{
    return style->*std::get<std::string Style::*>(field.member);
}

StyleSet &styleFieldSet(Style *style, const StyleField &field)
{
    return style->*std::get<StyleSet Style::*>(field.member);
}

const StyleSet &styleFieldSet(const Style *style, const StyleField &field)
{
    return style->*std::get<StyleSet Style::*>(field.member);
}

int64_t styleFieldNumber(const Style *style, const StyleField &field)
{
    return std::visit(
        [style](auto member) -> int64_t {
            using Value = std::remove_reference_t<decltype(style->*member)>;
            if constexpr (std::is_integral_v<Value>)
                return style->*member;
            else
                return 0;
        },
        field.member);
}

void styleSetFieldNumber(Style *style, const StyleField &field, int64_t value)
{
    std::visit(
        [style, value](auto member) {
            using Value = std::remove_reference_t<decltype(style->*member)>;
            if constexpr (std::is_integral_v<Value>)
                style->*member = static_cast<Value>(value);
        },
        field.member);
}

uint32_t styleFieldDifference(const Style *a, const Style *b, const StyleField &field)
{
    return std::visit(
        [a, b](auto member) -> uint32_t {
            using Value = std::remove_cvref_t<decltype(a->*member)>;
            if constexpr (std::is_integral_v<Value>)
                return static_cast<uint32_t>(a->*member) ^ static_cast<uint32_t>(b->*member);
            else
                return a->*member == b->*member ? 0 : STYLE_ANY_CHANGE;
        },
        field.member);
}

bool operator==(const StyleSet &a, const StyleSet &b)
{
    return a.state == b.state && (a.state != StyleSet::CHARS || a.chars == b.chars);
}

Style::Style()
{
    for (const StyleField &f : FIELDS) {
        switch (f.kind) {
        case STYLE_FIELD_DECIMAL:
        case STYLE_FIELD_HEX: styleSetFieldNumber(this, f, f.def); break;
        case STYLE_FIELD_TEXT: styleFieldText(this, f) = f.text; break;
        case STYLE_FIELD_SET: styleFieldSet(this, f).state = StyleSet::DEFAULT; break;
        case STYLE_FIELD_LIST: styleFieldSet(this, f).state = StyleSet::NONE; break;
        }
    }
}

Style::~Style()
{
    styleFreeFonts(this);
    styleFreeBackground(this);
}

void styleInitDefault(Style *style, const char *name)
{
    styleFree(style);
    Style defaults;
    styleCopy(style, &defaults);
    style->name = name ? name : "";
}

void styleCopy(Style *dst, const Style *src)
{
    if (dst == src)
        return;
    for (const StyleField &f : FIELDS)
        std::visit([dst, src](auto member) { dst->*member = src->*member; }, f.member);
}

void styleFree(Style *style)
{
    if (!style)
        return;
    styleFreeFonts(style);
    styleFreeBackground(style);
    for (const StyleField &f : FIELDS) {
        if (f.kind == STYLE_FIELD_SET || f.kind == STYLE_FIELD_LIST)
            styleFieldSet(style, f) = StyleSet {StyleSet::NONE, {}};
        else if (f.kind == STYLE_FIELD_TEXT)
            styleFieldText(style, f) = {};
    }
}

void styleSetFromText(StyleSet *set, const char *text)
{
    set->chars.clear();
    if (text == STYLE_SET_DEFAULT_TEXT) {
        set->state = StyleSet::DEFAULT;
        return;
    }
    const char *p = text;
    int64_t left = text ? int64_t(strlen(text)) : 0;
    while (left > 0) {
        uint32_t cp;
        const char *next;
        int status = utf8_decode(p, left, &cp, &next);
        if (status < 0)
            break;
        if (status == 0)
            set->chars.push_back(cp);
        left -= next - p;
        p = next;
    }
    set->state = set->chars.empty() ? StyleSet::NONE : StyleSet::CHARS;
}

std::string styleSetToText(const StyleSet &set)
{
    return set.state == StyleSet::CHARS ? toUtf8(set.chars.data(), set.chars.size()) : std::string();
}

StyleSet *styleSetOf(Style *style, StyleSetKind kind)
{
    switch (kind) {
    case STYLE_NOHEAD: return &style->nohead;
    case STYLE_NOBOTTOM: return &style->nobottom;
    case STYLE_HANGING_SET: return &style->hanging;
    case STYLE_DASHES: return &style->dashes;
    case STYLE_NOSEP: break;
    }
    return &style->nosep;
}

const StyleSet *styleSetOf(const Style *style, StyleSetKind kind)
{
    return styleSetOf(const_cast<Style *>(style), kind);
}

uint32_t *styleGetSet(const Style *style, StyleSetKind kind, int *length)
{
    const StyleSet *set = styleSetOf(style, kind);
    const uint32_t *cps = nullptr;
    size_t n = 0;
    if (set->state == StyleSet::DEFAULT) {
        cps = defaultSet(kind);
        n = size_t(utf32_len(cps));
    } else if (set->state == StyleSet::CHARS) {
        cps = set->chars.data();
        n = set->chars.size();
    }
    if (length)
        *length = 0;
    if (n == 0)
        return nullptr;
    auto *out = static_cast<uint32_t *>(mem_alloc((n + 1) * sizeof(uint32_t)));
    if (!out)
        return nullptr;
    std::copy(cps, cps + n, out);
    out[n] = 0;
    if (length)
        *length = int(n);
    return out;
}

const char *styleDefaultSetText(StyleSetKind kind)
{
    static const std::string texts[] = {
        toUtf8(DEFAULT_NOHEAD, size_t(utf32_len(DEFAULT_NOHEAD))),
        toUtf8(DEFAULT_NOBOTTOM, size_t(utf32_len(DEFAULT_NOBOTTOM))),
        toUtf8(DEFAULT_HANGING, size_t(utf32_len(DEFAULT_HANGING))),
        toUtf8(DEFAULT_NOSEP, size_t(utf32_len(DEFAULT_NOSEP))),
        toUtf8(DEFAULT_DASHES, size_t(utf32_len(DEFAULT_DASHES))),
    };
    switch (kind) {
    case STYLE_NOHEAD: return texts[0].c_str();
    case STYLE_NOBOTTOM: return texts[1].c_str();
    case STYLE_HANGING_SET: return texts[2].c_str();
    case STYLE_DASHES: return texts[4].c_str();
    case STYLE_NOSEP: break;
    }
    return texts[3].c_str();
}

StyleReplacePair *styleReplacePairs(const Style *style, int *count)
{
    if (count)
        *count = 0;
    if (style->replace.state != StyleSet::CHARS)
        return nullptr;
    std::vector<StyleReplacePair> pairs;
    bool haveFrom = false;
    uint32_t from = 0;
    for (uint32_t cp : style->replace.chars) {
        if (cp == 0x20)
            continue;
        if (!haveFrom) {
            from = cp;
            haveFrom = true;
            continue;
        }
        haveFrom = false;
        StyleReplacePair pair {from, cp};
        // Before any pair with the same "from": the later pair wins.
        auto at =
            std::lower_bound(pairs.begin(), pairs.end(), pair,
                             [](const StyleReplacePair &a, const StyleReplacePair &b) { return a.from < b.from; });
        pairs.insert(at, pair);
    }
    if (pairs.empty())
        return nullptr;
    auto *out = static_cast<StyleReplacePair *>(mem_alloc(pairs.size() * sizeof(StyleReplacePair)));
    if (!out)
        return nullptr;
    std::copy(pairs.begin(), pairs.end(), out);
    if (count)
        *count = int(pairs.size());
    return out;
}

void stylePageSizeFor(const Style *style, int pixelSize, int *width, int *height)
{
    // In 64 bits and clamped, so that no setting can make a page area that is
    // empty, negative or too large to allocate.
    const StyleSpacing sp = styleScreenSpacing(style);
    int64_t s = pixelSize;
    int64_t pitch = s + int64_t(std::trunc(double(style->linespace) / 100.0 * double(s) + 0.5));
    int64_t w = int64_t(style->pages - 1) * sp.pagespace + sp.mgleft + sp.mgright +
                int64_t(style->lines) * style->pages * pitch;
    int64_t h = (s + sp.charspace) * int64_t(style->chars) - sp.charspace + sp.mgtop + sp.mgbottom;
    if (width)
        *width = int(std::clamp<int64_t>(w, 1, STYLE_MAX_PAGE_AREA));
    if (height)
        *height = int(std::clamp<int64_t>(h, 1, STYLE_MAX_PAGE_AREA));
}

void stylePageSize(const Style *style, int *width, int *height)
{
    stylePageSizeFor(style, styleMainPixelSize(style), width, height);
}

int styleApply(Style *current, const Style *edited, const StyleFontEnv *env)
{
    int result = 0;
    uint8_t renew = 0;
    for (const StyleField &f : FIELDS) {
        const uint32_t difference = styleFieldDifference(current, edited, f);
        if (difference & f.relayout)
            result = 2;
        else if (difference & f.redraw)
            result = std::max(result, 1);
        if (difference)
            renew |= f.renew;
    }
    styleCopy(current, edited);
    if (renew & STYLE_RENEW_FONTS)
        styleCreateFonts(current, env);
    if (renew & STYLE_RENEW_BACKGROUND)
        styleLoadBackground(current);
    return result;
}
