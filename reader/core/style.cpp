// The Style record: defaults, copies, code-point sets, replacement pairs,
// page-area size and applying an edited style.
#include "reader/core/style.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

const uint32_t *defaultSet(StyleSetKind kind)
{
    switch (kind) {
    case STYLE_NOHEAD: return DEFAULT_NOHEAD;
    case STYLE_NOBOTTOM: return DEFAULT_NOBOTTOM;
    case STYLE_HANGING_SET: return DEFAULT_HANGING;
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

constexpr uint32_t LAYOUT_FLAGS = STYLE_HANGING | STYLE_ILLUSTRATIONS;
constexpr uint32_t DRAWING_FLAGS = STYLE_TILE_BACKGROUND | STYLE_STRAIGHT_LINES | STYLE_PRINT_FORMS;

} // namespace

bool operator==(const StyleSet &a, const StyleSet &b)
{
    return a.state == b.state && (a.state != StyleSet::CHARS || a.chars == b.chars);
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
    dst->chars = src->chars;
    dst->lines = src->lines;
    dst->charspace = src->charspace;
    dst->linespace = src->linespace;
    dst->pagespace = src->pagespace;
    dst->flags = src->flags;
    dst->pages = src->pages;
    dst->dakuten = src->dakuten;
    dst->compress = src->compress;
    dst->justify = src->justify;
    dst->mgleft = src->mgleft;
    dst->mgtop = src->mgtop;
    dst->mgright = src->mgright;
    dst->mgbottom = src->mgbottom;
    dst->coltext = src->coltext;
    dst->colruby = src->colruby;
    dst->colinfo = src->colinfo;
    dst->colbkgnd = src->colbkgnd;
    dst->nohead = src->nohead;
    dst->nobottom = src->nobottom;
    dst->hanging = src->hanging;
    dst->nosep = src->nosep;
    dst->replace = src->replace;
    dst->name = src->name;
    dst->fontmain = src->fontmain;
    dst->fontruby = src->fontruby;
    dst->fontbold = src->fontbold;
    dst->fontinfo = src->fontinfo;
    dst->bkgndfile = src->bkgndfile;
}

void styleFree(Style *style)
{
    if (!style)
        return;
    styleFreeFonts(style);
    styleFreeBackground(style);
    for (StyleSet *set : {&style->nohead, &style->nobottom, &style->hanging, &style->nosep, &style->replace}) {
        set->state = StyleSet::NONE;
        set->chars = {};
    }
    style->name = {};
    style->fontmain = {};
    style->fontruby = {};
    style->fontbold = {};
    style->fontinfo = {};
    style->bkgndfile = {};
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
    };
    return texts[kind == STYLE_NOHEAD ? 0 : kind == STYLE_NOBOTTOM ? 1 : kind == STYLE_HANGING_SET ? 2 : 3].c_str();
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
    int64_t s = pixelSize;
    int64_t pitch = s + int64_t(std::trunc(double(style->linespace) / 100.0 * double(s) + 0.5));
    int64_t w = int64_t(style->pages - 1) * style->pagespace + style->mgleft + style->mgright +
                int64_t(style->lines) * style->pages * pitch;
    int64_t h = (s + style->charspace) * int64_t(style->chars) - style->charspace + style->mgtop + style->mgbottom;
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
    bool fontsChanged = current->fontmain != edited->fontmain || current->fontruby != edited->fontruby ||
                        current->fontbold != edited->fontbold || current->fontinfo != edited->fontinfo;
    bool setsChanged = !(current->nohead == edited->nohead) || !(current->nobottom == edited->nobottom) ||
                       !(current->hanging == edited->hanging) || !(current->nosep == edited->nosep) ||
                       !(current->replace == edited->replace);
    bool backgroundChanged = current->bkgndfile != edited->bkgndfile;
    const bool adjustmentChanged = current->compress != edited->compress || current->justify != edited->justify;
    int result = 0;
    if (current->pages != edited->pages || current->chars != edited->chars || current->lines != edited->lines ||
        ((current->flags ^ edited->flags) & LAYOUT_FLAGS) || setsChanged || fontsChanged || adjustmentChanged) {
        result = 2;
    } else if (current->charspace != edited->charspace || current->linespace != edited->linespace ||
               current->pagespace != edited->pagespace || ((current->flags ^ edited->flags) & DRAWING_FLAGS) ||
               current->dakuten != edited->dakuten || current->mgleft != edited->mgleft ||
               current->mgtop != edited->mgtop || current->mgright != edited->mgright ||
               current->mgbottom != edited->mgbottom || current->coltext != edited->coltext ||
               current->colruby != edited->colruby || current->colinfo != edited->colinfo ||
               current->colbkgnd != edited->colbkgnd || backgroundChanged) {
        result = 1;
    }
    styleCopy(current, edited);
    if (fontsChanged)
        styleCreateFonts(current, env);
    if (backgroundChanged)
        styleLoadBackground(current);
    return result;
}
