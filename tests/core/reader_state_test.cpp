// ReaderState: created zero-filled, everything it owns released with it.
#include <gtest/gtest.h>

#include "reader/core/reader_state.h"
#include "tests/core/core_test_util.h"

namespace {

TEST(ReaderState, CreateFillFree)
{
    ASSERT_TRUE(createReaderState());
    ASSERT_NE(readerState, nullptr);
    ReaderState &rs = *readerState;
    EXPECT_EQ(rs.viewFlags, 0);
    EXPECT_EQ(rs.document, nullptr);
    EXPECT_EQ(rs.currentPage, nullptr);
    EXPECT_EQ(rs.shortcutKeyCount, 0);
    for (uint8_t a : rs.buttonActions)
        EXPECT_EQ(a, 0);
    EXPECT_STREQ(rs.filePath.c_str(), "");

    // Everything owned is released by freeReaderState (the sanitizer build
    // reports any leak).
    EXPECT_TRUE(str_set(&rs.filePath, "/books/猫.txt"));
    EXPECT_TRUE(str_set(&rs.recentFiles[9], "entry"));
    EXPECT_TRUE(str_set(&rs.tools[0], "tool"));
    rs.document = coretest::blockOf("\x02\0\0\0\0\x01\0");
    rs.documentSize = 7;
    list_new_item(&rs.globalBookmarks, sizeof(ListItem) + 16);
    const int32_t ids[] = {1000, 1001, 1301};
    ASSERT_TRUE(setShortcutCommands(ids, 3));
    EXPECT_EQ(rs.shortcutKeyCount, 4);
    EXPECT_EQ(rs.shortcutKeys[2].command, 1301);
    EXPECT_EQ(rs.shortcutKeys[2].key, 0u);
    EXPECT_EQ(rs.shortcutKeys[3].command, 0);
    ASSERT_TRUE(setShortcutCommands(ids, 1)); // replaces the table
    EXPECT_EQ(rs.shortcutKeyCount, 2);

    freeReaderState();
    EXPECT_EQ(readerState, nullptr);
    freeReaderState(); // nothing to free
    EXPECT_FALSE(setShortcutCommands(ids, 1));
}

} // namespace
