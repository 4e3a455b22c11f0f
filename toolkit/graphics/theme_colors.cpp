#include "toolkit/graphics/theme_colors.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Entry {
    const char *name;
    uint32_t def;
};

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

uint32_t g_rgb[THEME_COUNT] = {
    0xffffff, 0xe6e6e6, 0xe4e4e4, 0x4797ff, 0x999999, 0x77b5ed, 0xffffff, 0xb8b8b8, 0x666666, 0xa0a0a0, 0x0d6ee6,
    0xa8a8a8, 0xdddddd, 0x000000, 0x888888, 0xffffff, 0xe0e0e0, 0xbababa, 0xadd4ff, 0xd4d4d4, 0x808080, 0x4d4d4d,
    0x000000, 0x8a8a8a, 0x8a9aff, 0xffffff, 0x9c9c9c, 0xb5b5b5, 0x333333, 0x000000, 0xffffff,
};
uint32_t g_pixel[THEME_COUNT] = {
    0xffffff, 0xe6e6e6, 0xe4e4e4, 0x4797ff, 0x999999, 0x77b5ed, 0xffffff, 0xb8b8b8, 0x666666, 0xa0a0a0, 0x0d6ee6,
    0xa8a8a8, 0xdddddd, 0x000000, 0x888888, 0xffffff, 0xe0e0e0, 0xbababa, 0xadd4ff, 0xd4d4d4, 0x808080, 0x4d4d4d,
    0x000000, 0x8a8a8a, 0x8a9aff, 0xffffff, 0x9c9c9c, 0xb5b5b5, 0x333333, 0x000000, 0xffffff,
};

const size_t MAX_STYLE_FILE = 1 << 20;

bool valid(int i) { return i >= 0 && i < THEME_COUNT; }

bool ieq(const std::string &a, const char *b)
{
    size_t n = strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

struct Key {
    std::string group, name, value;
};

// The few INI rules the style file needs: groups, key lines, comments.
std::vector<Key> parse_ini(const std::string &text)
{
    std::vector<Key> keys;
    std::string group;
    bool in_group = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size())
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        if (line.empty())
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            group = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            in_group = !group.empty();
            continue;
        }
        char c = line[0];
        bool keyish = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        size_t eq = line.find('=');
        if (!keyish || eq == std::string::npos || !in_group)
            continue;
        keys.push_back({group, line.substr(0, eq), line.substr(eq + 1)});
    }
    return keys;
}

const std::string *lookup(const std::vector<Key> &keys, const char *group, const char *name)
{
    // The first group of that name holds the keys; the first key wins.
    const std::string *first_group = nullptr;
    for (const Key &k : keys) {
        if (!ieq(k.group, group))
            continue;
        if (!first_group)
            first_group = &k.group;
        if (k.group != *first_group)
            continue;
        if (ieq(k.name, name))
            return &k.value;
    }
    return nullptr;
}

// A hexadecimal colour with an optional 0x prefix, nothing else.
bool parse_color(const std::string &v, uint32_t *out)
{
    size_t i = 0;
    if (v.size() >= 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        i = 2;
    if (i == v.size() || v.size() - i > 8)
        return false;
    uint32_t n = 0;
    for (; i < v.size(); i++) {
        char c = v[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            return false;
        n = n * 16 + static_cast<uint32_t>(d);
    }
    if (n > 0xffffff)
        return false;
    *out = n;
    return true;
}

struct FileCloser {
    void operator()(FILE *f) const { fclose(f); }
};

} // namespace

uint32_t theme_rgb(int index) { return valid(index) ? g_rgb[index] : 0; }
uint32_t theme_pixel(int index) { return valid(index) ? g_pixel[index] : 0; }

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

void theme_convert_with(uint32_t (*rgb_to_pixel)(uint8_t, uint8_t, uint8_t))
{
    for (int i = 0; i < THEME_COUNT; i++) {
        uint32_t c = g_rgb[i];
        g_pixel[i] = rgb_to_pixel(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
    }
}

StyleFileResult theme_parse_style_text(const std::string &text)
{
    StyleFileResult r{};
    r.found = true;
    std::vector<Key> keys = parse_ini(text);
    if (const std::string *v = lookup(keys, "style", "font")) {
        r.hasFont = true;
        r.font = *v;
    }
    if (const std::string *v = lookup(keys, "style", "icon_theme")) {
        r.hasIconTheme = true;
        r.iconTheme = *v;
    }
    for (int i = 1; i < THEME_COUNT; i++) {
        const std::string *v = lookup(keys, "color", TABLE[i].name);
        uint32_t c;
        if (v && parse_color(*v, &c))
            theme_set_rgb(i, c);
    }
    return r;
}

StyleFileResult theme_read_style_file(const char *path)
{
    StyleFileResult none{};
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return none;
    std::unique_ptr<FILE, FileCloser> f(fopen(path, "rb"));
    if (!f)
        return none;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f.get())) > 0) {
        text.append(buf, n);
        if (text.size() > MAX_STYLE_FILE)
            return none;
    }
    if (ferror(f.get()))
        return none;
    return theme_parse_style_text(text);
}
