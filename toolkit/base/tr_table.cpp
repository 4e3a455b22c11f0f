// Translation tables: checking, loading and lookups.
#include "toolkit/base/tr_table.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/file.h"
#include "toolkit/base/mem_reader.h"
#include "toolkit/base/result.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

struct TrTableBufferFree {
    void operator()(uint8_t *p) const { mem_free(p); }
};

struct TrTable {
    std::unique_ptr<uint8_t, TrTableBufferFree> owned; // file contents; none for borrowed data
    const uint8_t *groups = nullptr;
    const uint8_t *items = nullptr;
    const uint8_t *strings = nullptr;
    uint32_t groupCount = 0;
    uint32_t itemCount = 0;
    uint32_t stringBytes = 0;
    // current group: id, or -1 when none was selected or the table lacks it
    int currentId = -1;
    bool currentFound = false;
    uint32_t currentFirst = 0; // index of its first item
    uint32_t currentCount = 0;
};

namespace {

constexpr size_t HEADER_SIZE = 6; // "RUVTR" and the version byte

// After the header: three 32-bit counts (groups, items, bytes of text),
// then the group entries (sorted by id, the toolkit's group last), the item
// entries of every group (sorted by id within a group), and the
// zero-terminated texts.

struct GroupEntry {
    static constexpr size_t SIZE = 8;
    uint16_t id;
    uint16_t count;
    uint32_t itemOffset; // bytes from the first item entry to the group's first
    static GroupEntry read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2), read_u32_be(p + 4)}; }
};

struct ItemEntry {
    static constexpr size_t SIZE = 6;
    uint16_t id;
    uint32_t textOffset; // from the start of the texts
    static ItemEntry read(const uint8_t *p) { return {read_u16_be(p), read_u32_be(p + 2)}; }
};

GroupEntry groupAt(const TrTable &t, uint32_t g) { return GroupEntry::read(t.groups + size_t(g) * GroupEntry::SIZE); }

ItemEntry itemAt(const TrTable &t, uint32_t i) { return ItemEntry::read(t.items + size_t(i) * ItemEntry::SIZE); }

struct GroupRange {
    uint32_t first;
    uint32_t count;
};

// Checks the structure once; afterwards every entry can be read freely.
bool setUp(TrTable &t, const uint8_t *data, size_t size)
{
    MemReader r(data, size);
    t.groupCount = r.u32_be();
    t.itemCount = r.u32_be();
    t.stringBytes = r.u32_be();
    if (!r.ok() || t.groupCount == 0 || (t.stringBytes == 0 && t.itemCount != 0))
        return false;
    t.groups = r.take(uint64_t(t.groupCount) * GroupEntry::SIZE);
    t.items = r.take(uint64_t(t.itemCount) * ItemEntry::SIZE);
    t.strings = r.take(t.stringBytes);
    if (!r.ok())
        return false;
    for (uint32_t g = 0; g < t.groupCount; g++) {
        GroupEntry e = groupAt(t, g);
        if (e.itemOffset % ItemEntry::SIZE != 0 || uint64_t(e.itemOffset / ItemEntry::SIZE) + e.count > t.itemCount)
            return false;
    }
    for (uint32_t i = 0; i < t.itemCount; i++) {
        if (itemAt(t, i).textOffset >= t.stringBytes)
            return false;
    }
    // Every text then ends inside the string area.
    return t.stringBytes == 0 || t.strings[t.stringBytes - 1] == 0;
}

bool findGroup(const TrTable &t, int id, GroupRange &range)
{
    if (id == -1)
        id = TR_GROUP_TOOLKIT;
    if (id < 0 || id > 0xFFFF)
        return false;
    auto rangeOf = [&](const GroupEntry &e) {
        range.first = e.itemOffset / ItemEntry::SIZE;
        range.count = e.count;
    };
    if (id == TR_GROUP_TOOLKIT) {
        GroupEntry last = groupAt(t, t.groupCount - 1);
        if (last.id != TR_GROUP_TOOLKIT)
            return false;
        rangeOf(last);
        return true;
    }
    uint32_t lo = 0, hi = t.groupCount;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        GroupEntry e = groupAt(t, mid);
        if (e.id == id) {
            rangeOf(e);
            return true;
        }
        if (e.id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

const char *findItem(const TrTable &t, const GroupRange &range, int id)
{
    if (id < 0 || id > 0xFFFF)
        return nullptr;
    uint32_t lo = 0, hi = range.count;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        ItemEntry e = itemAt(t, range.first + mid);
        if (e.id == id)
            return reinterpret_cast<const char *>(t.strings + e.textOffset);
        if (e.id < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

} // namespace

TrTable *tr_table_wrap(const uint8_t *data, size_t size)
{
    if (!data)
        return nullptr;
    auto t = std::make_unique<TrTable>();
    if (!setUp(*t, data, size))
        return nullptr;
    return t.release();
}

TrTable *tr_table_load(const char *path)
{
    if (!path)
        return nullptr;
    auto t = std::make_unique<TrTable>();
    uint8_t *data = nullptr;
    int64_t size = 0;
    if (file_read_all(path, 0, &data, &size) != RESULT_OK)
        return nullptr;
    t->owned.reset(data);
    if (size_t(size) < HEADER_SIZE || std::memcmp(data, "RUVTR", 5) != 0 || data[5] != 0)
        return nullptr;
    if (!setUp(*t, data + HEADER_SIZE, size_t(size) - HEADER_SIZE))
        return nullptr;
    return t.release();
}

namespace {

// A locale name without its codeset and modifier: "ja_JP.UTF-8@x" -> "ja_JP".
std::string localeCode(const char *name)
{
    std::string code = name ? name : "";
    return code.substr(0, code.find_first_of(".@"));
}

// The first non-empty of the variables that name the messages' locale.
const char *messagesLocale()
{
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = getenv(var);
        if (value && *value)
            return value;
    }
    return nullptr;
}

// The file for a language code in dir: code + ".rtr", else its first two
// letters + ".rtr"; empty when neither is there.
std::string fileForCode(const std::string &base, const std::string &code)
{
    if (code.size() < 2)
        return {};
    std::string path = base + code + ".rtr";
    if (file_is_regular(path.c_str()))
        return path;
    if (code.size() == 2)
        return {};
    path = base + code.substr(0, 2) + ".rtr";
    return file_is_regular(path.c_str()) ? path : std::string();
}

TrTable *loadIfFound(const std::string &path) { return path.empty() ? nullptr : tr_table_load(path.c_str()); }

} // namespace

TrTable *tr_table_load_for_language(const char *dir, const char *language)
{
    std::string base = dir ? dir : "";
    if (!base.empty() && base.back() != '/')
        base += '/';
    if (language)
        return loadIfFound(fileForCode(base, language));
    const char *locale = messagesLocale();
    const std::string code = locale ? localeCode(locale) : "en";
    // LANGUAGE lists the user's languages in order of preference; as with
    // gettext it is not looked at when the locale is "C" or "POSIX", which
    // ask for untranslated texts.
    const char *list = getenv("LANGUAGE");
    if (list && *list && code != "C" && code != "POSIX") {
        std::string entries = list;
        for (size_t start = 0; start <= entries.size();) {
            size_t end = entries.find(':', start);
            if (end == std::string::npos)
                end = entries.size();
            std::string path = fileForCode(base, localeCode(entries.substr(start, end - start).c_str()));
            if (!path.empty())
                return loadIfFound(path);
            start = end + 1;
        }
    }
    return loadIfFound(fileForCode(base, code));
}

bool tr_table_select_group(TrTable *table, int groupId)
{
    if (!table)
        return false;
    if (groupId == -1)
        groupId = TR_GROUP_TOOLKIT;
    if (table->currentId == groupId)
        return table->currentFound;
    GroupRange range {0, 0};
    table->currentId = groupId;
    table->currentFound = findGroup(*table, groupId, range);
    table->currentFirst = range.first;
    table->currentCount = range.count;
    return table->currentFound;
}

const char *tr_table_text(const TrTable *table, int itemId)
{
    if (!table || !table->currentFound)
        return nullptr;
    return findItem(*table, GroupRange {table->currentFirst, table->currentCount}, itemId);
}

const char *tr_table_group_text(const TrTable *table, int groupId, int itemId)
{
    GroupRange range;
    if (!table || !findGroup(*table, groupId, range))
        return nullptr;
    return findItem(*table, range, itemId);
}

void tr_table_free(TrTable *table) { delete table; }
