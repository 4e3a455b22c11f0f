// Merging two instances' recent-file lists: this run's opens first, then
// what only the other instance added or changed, then the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/core/recent_merge.h"

namespace {

using List = std::vector<std::string>;

// "a5" stands for the entry of /a at line 5.
List entries(const char *text)
{
    List out;
    for (const char *p = text; *p;) {
        if (*p == ' ') {
            p++;
            continue;
        }
        std::string path = std::string("/") + *p++;
        std::string line;
        while (*p >= '0' && *p <= '9')
            line += *p++;
        out.push_back(path + "\tUTF-8\t" + (line.empty() ? "0" : line));
    }
    return out;
}

struct MergeCase {
    const char *name;
    const char *ours, *atStart, *onDisk, *merged;
    size_t limit = 10;
};

TEST(MergeRecentFiles, Cases)
{
    const MergeCase cases[] = {
        {"NobodyElseWrote", "x a b", "a b", "a b", "x a b"},
        {"NoFileAnyMore", "x a b", "a b", "", "x a b"},
        {"OtherOpenedANewFile", "x a b", "a b", "y a b", "x y a b"},
        {"OtherMovedOnInABookWeLeftAlone", "x a b", "a b", "b7 a", "x b7 a"},
        {"BothReadTheSameBookOursWins", "a9 b", "a b", "a4 b", "a9 b"},
        {"WeReopenedAnOldEntryUnchanged", "b a c", "a b c", "y a b c", "b y a c"},
        {"OtherDroppedAnEntryWeKeep", "a b c", "a b c", "y a b", "y a b c"},
        {"WeStartedWithNoFile", "x", "", "y z", "x y z"},
        {"LimitKeepsTheNewest", "x a b", "a b", "y z a b", "x y z", 3},
    };
    for (const MergeCase &c : cases)
        EXPECT_EQ(mergeRecentFiles(entries(c.ours), entries(c.atStart), entries(c.onDisk), c.limit), entries(c.merged))
            << c.name;
}

} // namespace
