// INI reader: parsing a whole file in place and the typed lookups.
#include "toolkit/base/ini_reader.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/file.h"
#include "toolkit/base/result.h"
#include "toolkit/base/str.h"
#include "toolkit/base/unicode.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Gives the blocks of file_read_all back through mem_free, the release they require, when the
// reader's unique_ptr lets go of them.
struct IniReaderBufferFree {
    void operator()(uint8_t *p) const { mem_free(p); }
};

// Groups and keys hold pointers into text, so text has to live as long as they do. parse fills
// both vectors once, in file order, and a group is the index range from first up to but not
// including end in keys. After loading only ini_clear changes the vectors, which is why selected
// can point straight at an element of groups.
struct IniReader {
    struct IniKey {
        const char *name;
        const char *value;
        uint32_t hash;
    };
    struct IniGroup {
        const char *name;
        uint32_t hash;
        size_t first; // index of the first key
        size_t end;   // one past the last key; first == end for no keys
    };

    // The file with a zero byte added, cut into names and values in place.
    std::unique_ptr<uint8_t, IniReaderBufferFree> text;
    int64_t size = 0; // bytes including the zero byte
    std::vector<IniGroup> groups;
    std::vector<IniKey> keys;
    const IniGroup *selected = nullptr;
    size_t cursor = 0; // next key for ini_next_number_key
};

namespace {

using IniKey = IniReader::IniKey;
using IniGroup = IniReader::IniGroup;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Folds case before mixing, so names that sameName calls equal have equal hashes: "ab" and "AB"
// both give 97 * 37 + 98 = 3687. Unsigned arithmetic simply wraps for long names.
uint32_t nameHash(const char *s)
{
    uint32_t h = 0;
    for (; *s; s++)
        h = h * 37 + uint8_t(lower(*s));
    return h;
}

bool sameName(const char *a, const char *b)
{
    for (; *a && lower(*a) == lower(*b); a++, b++) { }
    // The loop stops at the end of a or at the first difference, so this is true only when both
    // strings ended together. For "ab" and "abc" it compares the zero byte with "c" and gives
    // false.
    return lower(*a) == lower(*b);
}

bool isKeyStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void closeRange(IniReader &ini, IniGroup *group)
{
    if (group)
        group->end = ini.keys.size();
}

// Makes one pass that overwrites line ends, "]" and "=" with zero bytes, so names and values
// become C strings without being copied. Needs size to be at least 1, which the added zero byte
// ensures.
void parse(IniReader &ini)
{
    char *p = reinterpret_cast<char *>(ini.text.get());
    char *end = p + ini.size - 1; // the terminating zero
    bool inGroup = false;
    while (p < end) {
        char *line = p;
        while (p < end && *p != '\n' && *p != '\r')
            p++;
        char *lineEnd = p;
        // A last line without a line end is already terminated by the zero byte at end. For "\r\n"
        // both bytes are cleared, so the pair counts as one line end.
        if (p < end) {
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                *p++ = '\0';
            *p++ = '\0';
        }
        if (*line == '[') {
            // Must come before inGroup changes and only while a group is open. With two keys in
            // "[a]", then "[]" and one more key, group a stays 0 to 2 and the key at index 2
            // belongs to no group.
            if (inGroup)
                closeRange(ini, &ini.groups.back());
            char *name = line + 1;
            char *close = static_cast<char *>(memchr(name, ']', size_t(lineEnd - name)));
            if (close)
                *close = '\0';
            inGroup = *name != '\0';
            if (inGroup)
                ini.groups.push_back(IniGroup {name, nameHash(name), ini.keys.size(), ini.keys.size()});
        } else if (isKeyStart(*line)) {
            char *eq = static_cast<char *>(memchr(line, '=', size_t(lineEnd - line)));
            if (!eq)
                continue;
            *eq = '\0';
            char *value = eq + 1;
            utf8_truncate_invalid(value, lineEnd - value);
            // The "=" is a zero byte by now, so the hash covers the key name alone.
            ini.keys.push_back(IniKey {line, value, nameHash(line)});
        }
    }
    if (inGroup)
        closeRange(ini, &ini.groups.back());
}

// Scans from the group's first key without touching the cursor, so lookups can be mixed with
// ini_next_number_key. The hash rejects most keys cheaply, and sameName settles collisions.
const IniKey *findKey(const IniReader *ini, const char *name)
{
    if (!ini || !ini->selected || !name)
        return nullptr;
    uint32_t h = nameHash(name);
    for (size_t i = ini->selected->first; i < ini->selected->end; i++) {
        const IniKey &k = ini->keys[i];
        if (k.hash == h && sameName(k.name, name))
            return &k;
    }
    return nullptr;
}

int toInt(const char *s)
{
    // Where long has 64 bits, a value beyond int arrives here whole, so it is clamped rather than
    // cut: "3000000000" gives 2147483647.
    long v = strtol(s, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

// strtoul with base 16 as with a 32-bit unsigned long: a "-" negates modulo
// 2^32, a value out of range gives the largest one.
uint32_t toHex(const char *s)
{
    // The same white space strtoul skips is passed over by hand, so that the sign can be seen and
    // handled here.
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        s++;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        s++;
    // Without this test strtoul would accept a second sign or a space after the first one.
    if (!isxdigit(uint8_t(*s))) // no number, as strtoul finds after a sign
        return 0;
    unsigned long v = strtoul(s, nullptr, 16);
    // The range check precedes the negation, so "-100000000" gives 0xffffffff, while "-1" becomes
    // 0 - 1, also 0xffffffff.
    if (v > UINT32_MAX)
        return UINT32_MAX;
    return negative ? uint32_t(0) - uint32_t(v) : uint32_t(v);
}

} // namespace

IniReader *ini_load(const char *dir, const char *name)
{
    auto ini = std::make_unique<IniReader>();
    std::string path;
    if (dir && *dir) {
        path = dir;
        if (path.back() != '/')
            path += '/';
    }
    path += name ? name : "";
    uint8_t *data = nullptr;
    // Empty files are not allowed by these flags, so parse runs only on real contents. On any
    // failure the reader keeps its empty vectors, and later selections simply find nothing.
    if (file_read_all(path.c_str(), FILE_READ_TERMINATE, &data, &ini->size) == RESULT_OK) {
        ini->text.reset(data);
        parse(*ini);
    }
    return ini.release();
}

void ini_free(IniReader *ini) { delete ini; }

void ini_clear(IniReader *ini)
{
    if (!ini)
        return;
    ini->groups.clear();
    ini->keys.clear();
    // Has to go together with the groups, as it points into that vector. The text buffer itself
    // stays until ini_free.
    ini->selected = nullptr;
    ini->cursor = 0;
}

bool ini_select_group(IniReader *ini, const char *name)
{
    if (!ini)
        return false;
    // Dropped before the search, so a failed selection never leaves the previous group active.
    ini->selected = nullptr;
    if (!name)
        return false;
    uint32_t h = nameHash(name);
    for (const IniGroup &g : ini->groups) {
        if (g.hash == h && sameName(g.name, name)) {
            ini->selected = &g;
            ini->cursor = g.first;
            return true;
        }
    }
    return false;
}

bool ini_select_group_number(IniReader *ini, int n) { return ini_select_group(ini, std::to_string(n).c_str()); }

bool ini_next_number_key(IniReader *ini, bool hex, int *key, int *value)
{
    if (!ini || !ini->selected || ini->cursor >= ini->selected->end)
        return false;
    const IniKey &k = ini->keys[ini->cursor++];
    if (key)
        *key = toInt(k.name);
    // The hexadecimal value passes through 32 unsigned bits into int, so "ffffffff" arrives as -1.
    if (value)
        *value = hex ? int(toHex(k.value)) : toInt(k.value);
    return true;
}

int ini_get_int(const IniReader *ini, const char *name, int def)
{
    const IniKey *k = findKey(ini, name);
    return k ? toInt(k->value) : def;
}

uint32_t ini_get_hex(const IniReader *ini, const char *name, uint32_t def)
{
    const IniKey *k = findKey(ini, name);
    return k ? toHex(k->value) : def;
}

bool ini_value_equals(const IniReader *ini, const char *name, const char *text, bool ignoreCase)
{
    const IniKey *k = findKey(ini, name);
    if (!k || !text)
        return false;
    return ignoreCase ? sameName(k->value, text) : strcmp(k->value, text) == 0;
}

const char *ini_get_raw(const IniReader *ini, const char *name, const char *def)
{
    const IniKey *k = findKey(ini, name);
    return k ? k->value : def;
}

char *ini_get_copy(const IniReader *ini, const char *name, const char *def)
{
    const char *s = ini_get_raw(ini, name, def);
    // def stands in only for a missing key; a key that is present with an empty value gives null.
    return s && *s ? mem_strdup(s) : nullptr;
}

bool ini_get_str(const IniReader *ini, const char *name, Str *out, const char *def)
{
    const IniKey *k = findKey(ini, name);
    str_set(out, k ? k->value : def);
    return k != nullptr;
}

void ini_get_str_array(const IniReader *ini, int first, Str *array, int count)
{
    // Summed in 64 bits, so a first near INT_MAX still yields the right key name instead of
    // overflowing.
    for (int i = 0; array && i < count; i++)
        ini_get_str(ini, std::to_string(int64_t(first) + i).c_str(), &array[i], nullptr);
}

// Converts element by element and keeps the low bytes that fit width: "300" stored in one byte
// becomes 44. Neither a null dst nor another width writes anything.
int ini_get_number_list(const IniReader *ini, const char *name, void *dst, int count, int width, bool hex)
{
    const IniKey *k = findKey(ini, name);
    if (!k || !dst || (width != 1 && width != 2 && width != 4))
        return 0;
    const char *p = k->value;
    int n = 0;
    while (n < count) {
        const char *comma = strchr(p, ',');
        size_t len = comma ? size_t(comma - p) : strlen(p);
        // Ends the list at a gap, so "1,2,,3" stores two elements, and "5," stores one.
        if (len == 0)
            break;
        std::string element(p, len);
        uint32_t v = hex ? toHex(element.c_str()) : uint32_t(toInt(element.c_str()));
        if (width == 1)
            static_cast<uint8_t *>(dst)[n] = uint8_t(v);
        else if (width == 2)
            static_cast<uint16_t *>(dst)[n] = uint16_t(v);
        else
            static_cast<uint32_t *>(dst)[n] = v;
        n++;
        if (!comma)
            break;
        p = comma + 1;
    }
    return n;
}
