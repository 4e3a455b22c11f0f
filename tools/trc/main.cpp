// yomite-trc: compiles a translation source (see data/translations/ja.txt for
// its format) into a translation table.
//
//   yomite-trc [--complete REFERENCE] SOURCE -o OUT.rtr
//       writes a translation file: "RUVTR", version byte 0, then the table
//   yomite-trc --cpp SYMBOL SOURCE -o OUT.cpp
//       writes a C++ source defining the table without header as
//       "const unsigned char SYMBOL[]" and "const size_t SYMBOL_SIZE"
//
// With --complete every item of the REFERENCE source must be in SOURCE too,
// with as many strings, or the tool fails: a translation cannot fall behind
// the built-in texts unnoticed.
//
// The table: group count, item count and string bytes (4 bytes each, big
// endian); per group its id, item count (2 bytes each) and the offset of its
// first item entry (4 bytes); per item its id (2 bytes) and the offset of its
// text in the string area (4 bytes); the string area of zero-terminated
// texts. Groups and items are sorted by id, so group 65535 comes last.
//
// Errors are printed as "FILE:LINE: message" and make the tool exit with 1.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Item {
    std::vector<std::string> strings; // more than one: a list of choices
    int line = 0;
};

using Group = std::map<unsigned, Item>;
using Table = std::map<unsigned, Group>;

struct Source {
    std::string path;
    Table table;
    bool ok = true;

    void error(int line, const std::string &message)
    {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
        ok = false;
    }
};

bool validUtf8(const std::string &s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : c < 0xC0 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; k++) {
            unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF)
            return false;
        i += n;
    }
    return true;
}

std::string trimSpaces(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Reads a decimal number of at most 65535; false for anything else.
bool parseId(const std::string &s, unsigned &value)
{
    if (s.empty() || s.size() > 5)
        return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= 0xFFFF;
}

bool unescape(Source &src, int line, const std::string &in, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); i++) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        char c = i + 1 < in.size() ? in[++i] : '\0';
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        default:
            src.error(line, c ? std::string("unknown escape \\") + c : "\"\\\" at the end of the line");
            return false;
        }
    }
    if (!validUtf8(out)) {
        src.error(line, "text is not valid UTF-8");
        return false;
    }
    return true;
}

bool readSource(Source &src)
{
    std::ifstream in(src.path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", src.path.c_str());
        return false;
    }
    Group *group = nullptr;
    Item *last = nullptr;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        line++;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string text = trimSpaces(raw);
        if (text.empty() || text[0] == '#')
            continue;
        if (text[0] == '[') {
            unsigned id;
            if (text.back() != ']' || !parseId(text.substr(1, text.size() - 2), id)) {
                src.error(line, "a group header is [N] with N from 0 to 65535");
                continue;
            }
            if (src.table.count(id))
                src.error(line, "group " + std::to_string(id) + " appears twice");
            group = &src.table[id];
            last = nullptr;
            continue;
        }
        if (text[0] == '+') {
            std::string s;
            if (!last)
                src.error(line, "\"+\" line without an item above it");
            else if (unescape(src, line, trimSpaces(text.substr(1)), s))
                last->strings.push_back(s);
            continue;
        }
        size_t eq = text.find('=');
        unsigned id;
        if (eq == std::string::npos || !parseId(trimSpaces(text.substr(0, eq)), id)) {
            src.error(line, "expected \"ID = TEXT\" with ID from 0 to 65535");
            last = nullptr;
            continue;
        }
        if (!group) {
            src.error(line, "item before the first group header");
            continue;
        }
        if (group->count(id)) {
            src.error(line, "item " + std::to_string(id) + " appears twice in its group");
            last = nullptr;
            continue;
        }
        std::string s;
        if (!unescape(src, line, trimSpaces(text.substr(eq + 1)), s)) {
            last = nullptr;
            continue;
        }
        last = &(*group)[id];
        last->strings.push_back(s);
        last->line = line;
    }
    if (src.table.empty())
        src.error(line, "no groups");
    return src.ok;
}

bool checkComplete(Source &src, const Source &ref)
{
    for (const auto &[gid, group] : ref.table) {
        for (const auto &[iid, item] : group) {
            auto g = src.table.find(gid);
            const Item *have = nullptr;
            if (g != src.table.end()) {
                auto it = g->second.find(iid);
                if (it != g->second.end())
                    have = &it->second;
            }
            std::string where = "group " + std::to_string(gid) + " item " + std::to_string(iid);
            if (!have)
                src.error(0, where + " is missing");
            else if (have->strings.size() != item.strings.size())
                src.error(have->line, where + " has " + std::to_string(have->strings.size()) +
                                          " strings, the reference " + std::to_string(item.strings.size()));
        }
    }
    return src.ok;
}

void putU16(std::string &out, unsigned v)
{
    out += char(v >> 8 & 0xFF);
    out += char(v & 0xFF);
}

void putU32(std::string &out, uint32_t v)
{
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}

bool buildTable(Source &src, std::string &out)
{
    std::string groups, items, strings;
    uint32_t itemCount = 0;
    for (const auto &[gid, group] : src.table) {
        if (group.size() > 0xFFFF) {
            src.error(0, "group " + std::to_string(gid) + " has too many items");
            return false;
        }
        putU16(groups, gid);
        putU16(groups, unsigned(group.size()));
        putU32(groups, itemCount * 6);
        for (const auto &[iid, item] : group) {
            putU16(items, iid);
            putU32(items, uint32_t(strings.size()));
            for (const std::string &s : item.strings) {
                strings += s;
                strings += '\0';
            }
            if (item.strings.size() > 1)
                strings += '\0';
            itemCount++;
        }
    }
    out.clear();
    putU32(out, uint32_t(src.table.size()));
    putU32(out, itemCount);
    putU32(out, uint32_t(strings.size()));
    out += groups;
    out += items;
    out += strings;
    return true;
}

std::string cppSource(const std::string &symbol, const std::string &table, const std::string &from)
{
    std::ostringstream os;
    os << "// Generated by yomite-trc from " << from << "; do not edit.\n"
       << "#include <cstddef>\n\n"
       << "extern const unsigned char " << symbol << "[];\n"
       << "extern const size_t " << symbol << "_SIZE;\n\n"
       << "const unsigned char " << symbol << "[] = {";
    for (size_t i = 0; i < table.size(); i++) {
        if (i % 16 == 0)
            os << "\n   ";
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02x,", unsigned(static_cast<unsigned char>(table[i])));
        os << hex;
    }
    os << "\n};\n"
       << "const size_t " << symbol << "_SIZE = sizeof " << symbol << ";\n";
    return os.str();
}

int usage()
{
    std::fprintf(stderr, "usage: yomite-trc [--complete REFERENCE] [--cpp SYMBOL] SOURCE -o OUTPUT\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string source, output, reference, symbol;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if ((a == "-o" || a == "--complete" || a == "--cpp") && i + 1 < argc) {
            (a == "-o" ? output : a == "--cpp" ? symbol : reference) = argv[++i];
        } else if (a.empty() || a[0] == '-' || !source.empty()) {
            return usage();
        } else {
            source = a;
        }
    }
    if (source.empty() || output.empty())
        return usage();

    Source src {source, {}};
    if (!readSource(src))
        return 1;
    if (!reference.empty()) {
        Source ref {reference, {}};
        if (!readSource(ref) || !checkComplete(src, ref))
            return 1;
    }
    std::string table;
    if (!buildTable(src, table))
        return 1;
    std::string data = symbol.empty() ? std::string("RUVTR", 5) + '\0' + table : cppSource(symbol, table, source);

    // Write beside the output and rename, so a failed run leaves no half file
    // that the build would take as up to date.
    std::string temp = output + ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    if (!out || std::rename(temp.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
