/*
 * Converts a tool slot between its text and a ToolEntry, and builds the shell command when a tool
 * runs. parseToolEntry accepts slots that lack the later fields, while formatToolEntry writes all
 * three, so a slot holding just a name gains an empty command and key 0 once it is formatted
 * again.
 */
#include "reader/core/tool_command.h"

#include <cstring>

#include "toolkit/base/str.h"

namespace {

// Key codes are a 16-bit keysym and four modifier bits above it.
constexpr uint32_t KEY_CODE_BITS = 0xFFFFF;

// A decimal key code of digits only; 0 for anything else.
uint32_t parseKeyCode(const char *text, size_t len)
{
    // Eight digits give at most 99,999,999, so the 32-bit value cannot wrap before the range
    // check.
    if (len == 0 || len > 8)
        return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < len; i++) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    // 1048575 is the largest code accepted; 1048576 sets a bit above the mask and gives 0.
    return (value & ~KEY_CODE_BITS) ? 0 : value;
}

// The text with every tab and line break as a space.
std::string oneField(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

} // namespace

bool parseToolEntry(const char *slot, ToolEntry *out)
{
    if (!slot || !*slot || !out)
        return false;
    const char *tab1 = std::strchr(slot, '\t');
    const char *tab2 = tab1 ? std::strchr(tab1 + 1, '\t') : nullptr;
    if (!tab1) {
        out->name = slot;
        out->command.clear();
        out->key = 0;
        return true;
    }
    out->name.assign(slot, static_cast<size_t>(tab1 - slot));
    if (!tab2) {
        out->command = tab1 + 1;
        out->key = 0;
        return true;
    }
    out->command.assign(tab1 + 1, static_cast<size_t>(tab2 - tab1 - 1));
    const char *key = tab2 + 1;
    // Text after a third tab is ignored: "a<TAB>b<TAB>65<TAB>x" still gives key 65.
    const char *end = std::strchr(key, '\t');
    out->key = parseKeyCode(key, end ? static_cast<size_t>(end - key) : std::strlen(key));
    return true;
}

std::string formatToolEntry(const ToolEntry &tool)
{
    return oneField(tool.name) + '\t' + oneField(tool.command) + '\t' + std::to_string(tool.key & KEY_CODE_BITS);
}

int toolCount(const Str *slots, int count)
{
    int n = 0;
    while (slots && n < count && !str_is_empty(&slots[n]))
        n++;
    return n;
}

std::string shellQuote(const char *text)
{
    std::string out = "'";
    for (const char *p = text ? text : ""; *p; p++) {
        if (*p == '\'')
            out += "'\\''";
        else
            out += *p;
    }
    out += '\'';
    return out;
}

std::string expandToolCommand(const char *tmpl, const ToolValues &values)
{
    std::string out;
    if (!tmpl)
        return out;
    for (const char *p = tmpl; *p; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // This steps onto the character after the percent sign. If that is the terminator, the
        // loop must end here, or its own p++ would run past the string.
        const char c = *++p;
        if (c == 0)
            break; // a percent sign at the very end is dropped
        switch (c) {
        case 'f': out += shellQuote(values.path); break;
        // Widened first, so that adding 1 to the largest int32_t does not overflow.
        case 'l': out += std::to_string(int64_t(values.line) + 1); break;
        case 'c': out += values.encoding ? values.encoding : ""; break;
        default: out += c; break; // "%%" and any other "%x" give the character
        }
    }
    return out;
}
