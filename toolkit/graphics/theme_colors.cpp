/*
 * Keeps the theme's colours in two parallel tables, one as 0xRRGGBB and one as pixel values for
 * the display format, both indexed like a constant table of names and defaults. Setting, resetting
 * or reading a style file changes only the RGB table. theme_convert_with must run afterwards to
 * bring the pixel table up to date. The tables are plain globals without locking, so callers on
 * several threads have to coordinate themselves.
 */
#include "toolkit/graphics/theme_colors.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "toolkit/base/ini_reader.h"

namespace {

// name is the key looked up in the style file's color group, def the default as 0xRRGGBB.
struct Entry {
    const char *name;
    uint32_t def;
};

// The position is the colour index, so the order must match the initial tables below. Entry 0 has
// no name and cannot be set from a file.
const Entry TABLE[THEME_COUNT] = {
    {nullptr, 0xffffff},
    {"face", 0xe6e6e6},
    {"face_disable", 0xe4e4e4},
    {"face_select", 0x4797ff},
    {"face_select_unfocus", 0x999999},
    {"face_select_light", 0x77b5ed},
    {"face_textbox", 0xffffff},
    {"face_dark", 0xb8b8b8},
    {"frame", 0x666666},
    {"frame_box", 0xa0a0a0},
    {"frame_focus", 0x0d6ee6},
    {"frame_disable", 0xa8a8a8},
    {"grid", 0xdddddd},
    {"text", 0x000000},
    {"text_disable", 0x888888},
    {"text_select", 0xffffff},
    {"button_face", 0xe0e0e0},
    {"button_face_press", 0xbababa},
    {"button_face_default", 0xadd4ff},
    {"scrollbar_face", 0xd4d4d4},
    {"scrollbar_grip", 0x808080},
    {"menu_face", 0x4d4d4d},
    {"menu_frame", 0x000000},
    {"menu_sep", 0x8a8a8a},
    {"menu_select", 0x8a9aff},
    {"menu_text", 0xffffff},
    {"menu_text_disable", 0x9c9c9c},
    {"menu_text_shortcut", 0xb5b5b5},
    {"tooltip_face", 0x333333},
    {"tooltip_frame", 0x000000},
    {"tooltip_text", 0xffffff},
};

// Starts with the defaults of TABLE, so colours can be read before any reset.
uint32_t g_rgb[THEME_COUNT] = {
    0xffffff, 0xe6e6e6, 0xe4e4e4, 0x4797ff, 0x999999, 0x77b5ed, 0xffffff, 0xb8b8b8, 0x666666, 0xa0a0a0, 0x0d6ee6,
    0xa8a8a8, 0xdddddd, 0x000000, 0x888888, 0xffffff, 0xe0e0e0, 0xbababa, 0xadd4ff, 0xd4d4d4, 0x808080, 0x4d4d4d,
    0x000000, 0x8a8a8a, 0x8a9aff, 0xffffff, 0x9c9c9c, 0xb5b5b5, 0x333333, 0x000000, 0xffffff,
};
// Until the first conversion these equal the RGB values, which are right as they stand for packed
// 0xRRGGBB pixels.
uint32_t g_pixel[THEME_COUNT] = {
    0xffffff, 0xe6e6e6, 0xe4e4e4, 0x4797ff, 0x999999, 0x77b5ed, 0xffffff, 0xb8b8b8, 0x666666, 0xa0a0a0, 0x0d6ee6,
    0xa8a8a8, 0xdddddd, 0x000000, 0x888888, 0xffffff, 0xe0e0e0, 0xbababa, 0xadd4ff, 0xd4d4d4, 0x808080, 0x4d4d4d,
    0x000000, 0x8a8a8a, 0x8a9aff, 0xffffff, 0x9c9c9c, 0xb5b5b5, 0x333333, 0x000000, 0xffffff,
};

bool valid(int i) { return i >= 0 && i < THEME_COUNT; }

// A hexadecimal colour with an optional 0x prefix, nothing else.
bool parse_color(const std::string v, uint32_t *out)
{
    size_t i = 0;
    if (v.size() >= 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        i = 2;
    // Rejects an empty string and a bare 0x. At most eight digits are let through, so n cannot
    // overflow 32 bits.
    if (i == v.size() || v.size() - i > 8)
        return false;
    uint32_t n = 0;
    for (; i < v.size(); i++) {
        char c = v[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0)
            return false;
        n = n * 16 + static_cast<uint32_t>(d);
    }
    // Leading zeros are fine, 00ff8000 gives 0xff8000, but a value that needs more than 24 bits is
    // refused. *out is written only on success.
    if (n > 0xffffff)
        return false;
    *out = n;
    return true;
}

} // namespace

uint32_t theme_rgb(int index) { return valid(index) ? g_rgb[index] : 0; }
uint32_t theme_pixel(int index) { return valid(index) ? g_pixel[index] : 0; }

// The pixel table keeps its old value until the next conversion. A bad index is ignored, and bits
// above the low 24 are dropped.
void theme_set_rgb(int index, uint32_t rgb)
{
    if (valid(index))
        g_rgb[index] = rgb & 0xffffff;
}

void theme_reset()
{
    for (int i = 0; i < THEME_COUNT; i++)
        g_rgb[i] = TABLE[i].def;
}

const char *theme_color_name(int index) { return valid(index) ? TABLE[index].name : nullptr; }
uint32_t theme_default_rgb(int index) { return valid(index) ? TABLE[index].def : 0; }

// The only place that writes the pixel table; it has to run again whenever the RGB table or the
// display format changes.
void theme_convert_with(uint32_t (*rgb_to_pixel)(uint8_t, uint8_t, uint8_t))
{
    for (int i = 0; i < THEME_COUNT; i++) {
        uint32_t c = g_rgb[i];
        g_pixel[i] = rgb_to_pixel(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
    }
}

namespace {

struct IniDeleter {
    void operator()(IniReader *r) const { ini_free(r); }
};

StyleFileResult read_reader(IniReader *ini)
{
    StyleFileResult r {};
    r.found = true;
    // Passed as the fallback value, so that an absent key can be told from one that is present.
    const char *missing = nullptr;
    if (ini_select_group(ini, "style")) {
        if (const char *v = ini_get_raw(ini, "font", missing)) {
            r.hasFont = true;
            r.font = v;
        }
        if (const char *v = ini_get_raw(ini, "icon_theme", missing)) {
            r.hasIconTheme = true;
            r.iconTheme = v;
        }
    }
    if (ini_select_group(ini, "color")) {
        // Starts at 1 because entry 0 has no key. An absent or malformed colour keeps its current
        // value, not its default, so call theme_reset first if earlier settings should not show
        // through.
        for (int i = 1; i < THEME_COUNT; i++) {
            const char *v = ini_get_raw(ini, TABLE[i].name, missing);
            uint32_t c;
            if (v && parse_color(v, &c))
                theme_set_rgb(i, c);
        }
    }
    return r;
}

} // namespace

StyleFileResult theme_read_style_file(const char *path)
{
    struct stat st;
    // Directories, pipes and devices are turned away before anything is opened. found becomes true
    // only once the file has been loaded, even if it has neither group.
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return StyleFileResult {};
    std::unique_ptr<IniReader, IniDeleter> ini(ini_load(nullptr, path));
    if (!ini)
        return StyleFileResult {};
    return read_reader(ini.get());
}
