// FontInfo housekeeping, the font description text (reading and writing)
// and the short display text of font buttons.
#include "toolkit/graphics/font_info.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Converts between a FontInfo and its "key=value;" text, and manages the three strings that a
// FontInfo owns. The mask fields decide which values count: parsing sets a bit for each key it
// finds, and the writers read a value only when its bit is set. Parsing first collects raw strings
// in arrays indexed by Key and converts them afterwards, so the order of keys in the text does not
// matter. Both writers build a local string and store it in the result at the end.
enum Key {
    KEY_FILE,
    KEY_INDEX,
    KEY_FAMILY,
    KEY_STYLE,
    KEY_SIZE,
    KEY_WEIGHT,
    KEY_SLANT,
    KEY_DPI,
    KEY_HINTING,
    KEY_RENDERING,
    KEY_LCDFILTER,
    KEY_AUTOHINT,
    KEY_EMBEDDEDBITMAP,
    KEY_COUNT
};

// Indexed by Key, so the order here must follow the enum; a new key needs an entry in both, before
// KEY_COUNT.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
    "file", "index",   "family",    "style",     "size",     "weight",        "slant",
    "dpi",  "hinting", "rendering", "lcdfilter", "autohint", "embeddedbitmap"};

// Folds only ASCII letters, so the result does not depend on the locale: "Size" equals "size".
bool key_equals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

int32_t read_int(const std::string &v)
{
    // Base 0 accepts prefixes: "0x10" gives 16 and "010" gives 8. Text that does not start with a
    // number gives 0, and "3000000000" is clamped to 2147483647.
    long n = std::strtol(v.c_str(), nullptr, 0);
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(n);
}

double read_real(const std::string &v)
{
    double d = std::strtod(v.c_str(), nullptr);
    // strtod accepts "inf" and "nan"; neither may reach the size arithmetic, so both become 0.
    return std::isfinite(d) ? d : 0.0;
}

void append_int(std::string *out, long long v)
{
    // A long long needs at most 20 characters with its sign, so the conversion cannot run out of
    // room.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out->append(buf, r.ptr);
}

// Writes a size: a plain integer when it has no fractional part, else one
// decimal rounded as printf does.
void append_size(std::string *out, double size)
{
    // Fixed notation of the largest double takes 309 digits, plus a sign and one decimal, which
    // fits.
    char buf[400];
    std::to_chars_result r;
    if (size == std::trunc(size))
        r = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, 0);
    else
        r = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, 1);
    if (r.ec == std::errc())
        out->append(buf, r.ptr);
}

// ", 16px", ", 10.5pt" or ", 13pt".
void append_display_size(std::string *out, double size)
{
    out->append(", ");
    if (size < 0) {
        // The cap keeps the value within the range of long long before the cast. The fraction is
        // cut off, so -16.7 shows as 16px.
        double px = std::fmin(-size, 1e15);
        append_int(out, static_cast<long long>(px));
        out->append("px");
        return;
    }
    // Counts tenths of a point, rounded to nearest: 10.5 gives 105 and prints 10.5pt, while 10.96
    // gives 110 and prints 11pt, as a zero tenth is left out.
    long long t = static_cast<long long>(std::fmin(size * 10 + 0.5, 1e15));
    append_int(out, t / 10);
    if (t % 10 != 0) {
        out->push_back('.');
        append_int(out, t % 10);
    }
    out->append("pt");
}

} // namespace

// Overwrites the record without releasing its texts, so a record in use must go through
// fontinfo_free first.
void fontinfo_init(FontInfo *info) { *info = FontInfo {}; }

// Releases the strings only; the mask and the numbers stay as they were.
void fontinfo_free(FontInfo *info)
{
    str_free(&info->family);
    str_free(&info->style);
    str_free(&info->file);
}

// dst must already be initialised, because its old texts are released here.
void fontinfo_copy(FontInfo *dst, const FontInfo *src)
{
    if (dst == src)
        return;
    fontinfo_free(dst);
    *dst = *src;
    // The assignment above left dst pointing at src's strings. They are reset before str_copy, so
    // that it works on empty strings and not on those owned by src.
    dst->family = Str {};
    dst->style = Str {};
    dst->file = Str {};
    str_copy(&dst->family, &src->family);
    str_copy(&dst->style, &src->style);
    str_copy(&dst->file, &src->file);
}

// Takes over which font is meant, but keeps dst's own size, dpi and rendering options. The weight
// and slant bits are dropped, since they described the previous face.
void fontinfo_copy_face(FontInfo *dst, const FontInfo *src)
{
    FontInfoHolder from; // src may be dst
    fontinfo_copy(from.get(), src);
    dst->mask &= FONTINFO_SIZE | FONTINFO_DPI | FONTINFO_RENDER;
    dst->index = 0;
    str_clear(&dst->family);
    str_clear(&dst->style);
    str_clear(&dst->file);
    // A file takes precedence over a family, and a style is carried over only together with its
    // family.
    if (from->mask & FONTINFO_FILE) {
        str_copy(&dst->file, &from->file);
        dst->index = from->index;
        dst->mask |= FONTINFO_FILE;
    } else if (from->mask & FONTINFO_FAMILY) {
        str_copy(&dst->family, &from->family);
        dst->mask |= FONTINFO_FAMILY;
        if (from->mask & FONTINFO_STYLE) {
            str_copy(&dst->style, &from->style);
            dst->mask |= FONTINFO_STYLE;
        }
    }
}

// Supplies a value only when the description left the option open; an explicit embeddedbitmap=0
// also counts as a choice and is kept.
void fontinfo_default_embedded_bitmap(FontInfo *info, bool on)
{
    if (info->render_mask & RENDER_EMBEDDEDBITMAP)
        return;
    info->mask |= FONTINFO_RENDER;
    info->render_mask |= RENDER_EMBEDDEDBITMAP;
    if (on)
        info->render_flags |= RENDER_FLAG_EMBEDDEDBITMAP;
    else
        info->render_flags &= static_cast<uint8_t>(~RENDER_FLAG_EMBEDDEDBITMAP);
}

// The old texts are released before text is read, so text must not point into info's own strings.
void fontinfo_set_text(FontInfo *info, const char *text)
{
    fontinfo_free(info);
    fontinfo_init(info);
    if (!text)
        return;

    std::array<bool, KEY_COUNT> seen {};
    std::array<std::string, KEY_COUNT> values;
    std::string item;
    // A backslash takes the next character literally, so an escaped ';' does
    // not end the item.
    for (const char *p = text;; p++) {
        // A lone backslash at the very end has nothing to escape and is kept as an ordinary
        // character.
        if (*p == '\\' && p[1]) {
            item += *++p;
            continue;
        }
        if (*p != ';' && *p != '\0') {
            item += *p;
            continue;
        }
        // The terminating null also ends an item, so the last one needs no ';'. Empty items, as in
        // ";;", are skipped.
        if (!item.empty()) {
            size_t eq = item.find('=');
            std::string_view key(item.data(), eq == std::string::npos ? item.size() : eq);
            for (size_t k = 0; k < KEY_COUNT; k++) {
                // The first occurrence of a key wins: "size=10;size=12" gives 10. Only the first
                // '=' splits, so a value may contain more of them. A key without '=' counts as
                // present with an empty value, which reads as 0 for numbers.
                if (!seen[k] && key_equals(key, KEY_NAMES[k])) {
                    seen[k] = true;
                    values[k] = eq == std::string::npos ? std::string() : item.substr(eq + 1);
                }
            }
            item.clear();
        }
        if (*p == '\0')
            break;
    }

    if (seen[KEY_FILE]) {
        str_set(&info->file, values[KEY_FILE].c_str());
        info->mask |= FONTINFO_FILE;
        info->index = 0;
        // An index means something only within a file, so without a file key it is ignored.
        if (seen[KEY_INDEX])
            info->index = read_int(values[KEY_INDEX]);
    }
    if (seen[KEY_FAMILY]) {
        str_set(&info->family, values[KEY_FAMILY].c_str());
        info->mask |= FONTINFO_FAMILY;
    }
    if (seen[KEY_STYLE]) {
        str_set(&info->style, values[KEY_STYLE].c_str());
        info->mask |= FONTINFO_STYLE;
    }
    if (seen[KEY_SIZE]) {
        info->size = read_real(values[KEY_SIZE]);
        info->mask |= FONTINFO_SIZE;
    }
    if (seen[KEY_WEIGHT]) {
        info->weight = read_int(values[KEY_WEIGHT]);
        info->mask |= FONTINFO_WEIGHT;
    }
    if (seen[KEY_SLANT]) {
        info->slant = read_int(values[KEY_SLANT]);
        info->mask |= FONTINFO_SLANT;
    }
    if (seen[KEY_DPI]) {
        info->dpi = read_int(values[KEY_DPI]);
        info->mask |= FONTINFO_DPI;
    }
    struct RenderKey {
        Key key;
        uint8_t bit;
        int32_t FontInfo::*field;
        uint8_t flag;
    };
    // A row with a field pointer stores a number; a row with nullptr sets a flag bit when the
    // value is not 0.
    static const RenderKey render_keys[] = {
        {KEY_HINTING, RENDER_HINTING, &FontInfo::hinting, 0},
        {KEY_RENDERING, RENDER_RENDERING, &FontInfo::rendering, 0},
        {KEY_LCDFILTER, RENDER_LCDFILTER, &FontInfo::lcdfilter, 0},
        {KEY_AUTOHINT, RENDER_AUTOHINT, nullptr, RENDER_FLAG_AUTOHINT},
        {KEY_EMBEDDEDBITMAP, RENDER_EMBEDDEDBITMAP, nullptr, RENDER_FLAG_EMBEDDEDBITMAP},
    };
    for (const RenderKey &rk : render_keys) {
        if (!seen[rk.key])
            continue;
        int32_t v = read_int(values[rk.key]);
        if (rk.field)
            info->*rk.field = v;
        else if (v != 0)
            info->render_flags |= rk.flag;
        // The mask bit is set for a zero value too, which keeps "autohint=0" distinct from no
        // autohint key.
        info->render_mask |= rk.bit;
        info->mask |= FONTINFO_RENDER;
    }
}

void fontinfo_get_text(const FontInfo *info, Str *result)
{
    std::string text;
    std::string *out = &text;
    if ((info->mask & FONTINFO_FILE) && !str_is_empty(&info->file)) {
        out->append("file=");
        for (char c : std::string_view(info->file.c_str())) {
            // Escapes the two characters that fontinfo_set_text treats specially in a path:
            // "/f/a;b.ttf" is written as "/f/a\;b.ttf".
            if (c == ';' || c == '\\')
                out->push_back('\\');
            out->push_back(c);
        }
        out->append(";index=");
        append_int(out, info->index);
        out->push_back(';');
    }
    if ((info->mask & FONTINFO_FAMILY) && !str_is_empty(&info->family))
        out->append("family=").append(info->family.c_str()).append(";");
    if ((info->mask & FONTINFO_STYLE) && !str_is_empty(&info->style))
        out->append("style=").append(info->style.c_str()).append(";");
    if (info->mask & FONTINFO_SIZE) {
        out->append("size=");
        append_size(out, info->size);
        out->push_back(';');
    }
    auto item = [out](const char *key, long long v) {
        out->append(key);
        append_int(out, v);
        out->push_back(';');
    };
    if (info->mask & FONTINFO_WEIGHT)
        item("weight=", info->weight);
    if (info->mask & FONTINFO_SLANT)
        item("slant=", info->slant);
    if (info->mask & FONTINFO_DPI)
        item("dpi=", info->dpi);
    if (info->mask & FONTINFO_RENDER) {
        if (info->render_mask & RENDER_HINTING)
            item("hinting=", info->hinting);
        if (info->render_mask & RENDER_RENDERING)
            item("rendering=", info->rendering);
        if (info->render_mask & RENDER_LCDFILTER)
            item("lcdfilter=", info->lcdfilter);
        if (info->render_mask & RENDER_AUTOHINT)
            item("autohint=", (info->render_flags & RENDER_FLAG_AUTOHINT) ? 1 : 0);
        if (info->render_mask & RENDER_EMBEDDEDBITMAP)
            item("embeddedbitmap=", (info->render_flags & RENDER_FLAG_EMBEDDEDBITMAP) ? 1 : 0);
    }
    str_set_n(result, text.data(), static_cast<int64_t>(text.size()));
}

void fontinfo_get_display_text(const FontInfo *info, Str *result)
{
    std::string text;
    std::string *out = &text;
    if (info->mask & FONTINFO_FILE) {
        std::string_view file(info->file.c_str());
        // Shows only the file name: "/fonts/a.ttf" becomes "a.ttf", and a path without a slash is
        // shown whole.
        size_t slash = file.rfind('/');
        out->append(slash == std::string_view::npos ? file : file.substr(slash + 1));
    } else if ((info->mask & FONTINFO_FAMILY) && !str_is_empty(&info->family)) {
        out->append(info->family.c_str());
    } else {
        out->append("(default)");
    }
    if (info->mask & FONTINFO_SIZE)
        append_display_size(out, info->size);
    str_set_n(result, text.data(), static_cast<int64_t>(text.size()));
}
