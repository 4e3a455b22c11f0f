// Rows of the headings list: the indent by level below the largest kind
// present, and the row selected for the page shown.
#include <gtest/gtest.h>

#include "reader/core/page_list.h"
#include "reader/ui/headings_dialog.h"

namespace {

// Fills the count of each level along with the headings, so a list built here agrees with itself
// on which levels are present. Levels start at 1; a 0 would index before the array.
PageList listOf(std::vector<Heading> headings)
{
    PageList list;
    for (const Heading &h : headings)
        list.headingCounts[h.level - 1]++;
    // Moved only after the counting loop, which still reads the vector.
    list.headings = std::move(headings);
    return list;
}

TEST(HeadingsList, RowsAreIndentedBelowTheLargestKindPresent)
{
    // Two spaces per level below the largest present, even when a level between is absent: with
    // levels 1 and 3, "b" gets (3 - 1) * 2 = 4 spaces.
    const struct {
        std::vector<Heading> headings;
        std::vector<std::string> rows;
    } cases[] = {
        {{{3, 0, "a"}, {3, 1, "b"}}, {"a", "b"}},
        {{{1, 0, "a"}, {3, 1, "b"}}, {"a", "    b"}},
        {{{2, 0, "a"}, {3, 1, "b"}, {2, 2, "c"}}, {"a", "  b", "c"}},
        {{{1, 0, "a"}, {2, 1, "b"}, {3, 2, "c"}}, {"a", "  b", "    c"}},
    };
    for (const auto &c : cases) {
        const PageList list = listOf(c.headings);
        std::vector<std::string> rows;
        for (const Heading &h : list.headings)
            rows.push_back(headingRowText(&list, h));
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(HeadingsList, TheRowOfThePageShown)
{
    const PageList list = listOf({{1, 2, "a"}, {2, 2, "b"}, {1, 5, "c"}, {1, 9, "d"}});
    // The last heading at or before the page wins: page 2 holds rows 0 and 1 and gives 1, as does
    // page 4. Page 0, before the first heading, gives row 0.
    const struct {
        int32_t page;
        int row;
    } cases[] = {{0, 0}, {2, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {100, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(headingRowForPage(&list, c.page), c.row) << c.page;
    const PageList empty;
    EXPECT_EQ(headingRowForPage(&empty, 3), 0);
    EXPECT_EQ(headingRowForPage(nullptr, 3), 0);
}

} // namespace
