// Translation tables: checking, loading and lookups.
#include "toolkit/base/tr_table.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/file.h"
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
constexpr size_t GROUP_ENTRY = 8;
constexpr size_t ITEM_ENTRY = 6;

uint16_t be16(const uint8_t *p) { return uint16_t(p[0] << 8 | p[1]); }

uint32_t be32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct GroupRange {
    uint32_t first;
    uint32_t count;
};

// Checks the structure once; afterwards every entry can be read freely.
bool setUp(TrTable &t, const uint8_t *data, size_t size)
{
    if (size < 12)
        return false;
    t.groupCount = be32(data);
    t.itemCount = be32(data + 4);
    t.stringBytes = be32(data + 8);
    if (t.groupCount == 0 || (t.stringBytes == 0 && t.itemCount != 0))
        return false;
    uint64_t need = 12 + uint64_t(t.groupCount) * GROUP_ENTRY + uint64_t(t.itemCount) * ITEM_ENTRY + t.stringBytes;
    if (need > size)
        return false;
    t.groups = data + 12;
    t.items = t.groups + size_t(t.groupCount) * GROUP_ENTRY;
    t.strings = t.items + size_t(t.itemCount) * ITEM_ENTRY;
    for (uint32_t g = 0; g < t.groupCount; g++) {
        const uint8_t *e = t.groups + size_t(g) * GROUP_ENTRY;
        uint64_t offset = be32(e + 4);
        if (offset % ITEM_ENTRY != 0 || offset / ITEM_ENTRY + be16(e + 2) > t.itemCount)
            return false;
    }
    for (uint32_t i = 0; i < t.itemCount; i++) {
        if (be32(t.items + size_t(i) * ITEM_ENTRY + 2) >= t.stringBytes)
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
    auto rangeOf = [&](uint32_t g) {
        const uint8_t *e = t.groups + size_t(g) * GROUP_ENTRY;
        range.first = be32(e + 4) / ITEM_ENTRY;
        range.count = be16(e + 2);
    };
    if (id == TR_GROUP_TOOLKIT) {
        if (be16(t.groups + size_t(t.groupCount - 1) * GROUP_ENTRY) != TR_GROUP_TOOLKIT)
            return false;
        rangeOf(t.groupCount - 1);
        return true;
    }
    uint32_t lo = 0, hi = t.groupCount;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        int gid = be16(t.groups + size_t(mid) * GROUP_ENTRY);
        if (gid == id) {
            rangeOf(mid);
            return true;
        }
        if (gid < id)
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
        const uint8_t *e = t.items + size_t(range.first + mid) * ITEM_ENTRY;
        int iid = be16(e);
        if (iid == id)
            return reinterpret_cast<const char *>(t.strings + be32(e + 2));
        if (iid < id)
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

TrTable *tr_table_load_for_language(const char *dir, const char *language)
{
    std::string code;
    if (language) {
        code = language;
    } else {
        const char *lang = getenv("LANG");
        code = lang ? lang : "en";
        code = code.substr(0, code.find('.'));
    }
    if (code.size() < 2)
        return nullptr;
    std::string base = dir ? dir : "";
    if (!base.empty() && base.back() != '/')
        base += '/';
    std::string path = base + code + ".rtr";
    if (!file_is_regular(path.c_str())) {
        if (code.size() == 2)
            return nullptr;
        path = base + code.substr(0, 2) + ".rtr";
        if (!file_is_regular(path.c_str()))
            return nullptr;
    }
    return tr_table_load(path.c_str());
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
