// ReaderState: created zero-filled with its style and page list, everything
// it owns released with it; ReaderSession owning it for a run.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "reader/core/document_load.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "tests/core/core_test_util.h"

namespace {

TEST(ReaderState, CreateFillFree)
{
    // The test works on the global readerState itself, without a fixture, so the record must be
    // created here and freed again before the test ends.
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
    ASSERT_NE(rs.style, nullptr);
    EXPECT_EQ(rs.style->chars, 32);
    ASSERT_NE(rs.pageList, nullptr);
    EXPECT_EQ(rs.pageList->pageCount, 0);

    // Everything owned is released by freeReaderState (the sanitizer build
    // reports any leak).
    EXPECT_TRUE(str_set(&rs.filePath, "/books/猫.txt"));
    EXPECT_TRUE(str_set(&rs.recentFiles[9], "entry"));
    EXPECT_TRUE(str_set(&rs.tools[0], "tool"));
    rs.document = coretest::blockOf("\x02\0\0\0\0\x01\0");
    rs.documentSize = 7;
    rs.pageList->pages.resize(2);
    // currentPage only points into pageList->pages and owns nothing. It is set after the resize
    // because a later one could move the pages and leave it dangling.
    rs.currentPage = &rs.pageList->pages[1];
    list_new_item(&rs.globalBookmarks, sizeof(ListItem) + 16);
    const int32_t ids[] = {1000, 1001, 1301};
    ASSERT_TRUE(setShortcutCommands(ids, 3));
    // The table holds one entry more than the ids passed in, and the extra last entry has command
    // 0. Three ids give a count of 4, with 1301 at index 2 and the closing 0 at index 3. The key
    // of an entry filled this way is 0.
    EXPECT_EQ(rs.shortcutKeyCount, 4);
    EXPECT_EQ(rs.shortcutKeys[2].command, 1301);
    EXPECT_EQ(rs.shortcutKeys[2].key, 0u);
    EXPECT_EQ(rs.shortcutKeys[3].command, 0);
    ASSERT_TRUE(setShortcutCommands(ids, 1)); // replaces the table
    // One id plus the closing entry makes 2; had the call appended to the old table, the count
    // would be larger than the 4 before it.
    EXPECT_EQ(rs.shortcutKeyCount, 2);

    freeReaderState();
    EXPECT_EQ(readerState, nullptr);
    freeReaderState(); // nothing to free
    // Without a record there is no table to fill, so the call has to report false instead of
    // reaching through the null readerState.
    EXPECT_FALSE(setShortcutCommands(ids, 1));
}

const std::string KENTEN = std::string(YOMITE_STAGE_DIR) + "/share/yomite/kenten.otf";

TEST(ReaderSession, OwnsTheRecordFontsAndKentenFontForItsLifetime)
{
    // A record left behind by an earlier test would make the session below fail, so that is ruled
    // out first.
    ASSERT_EQ(readerState, nullptr);
    {
        // The inner block sets the session's lifetime: its destructor runs at the closing brace,
        // and the checks after it see what remains.
        ReaderSession session(KENTEN.c_str());
        ASSERT_TRUE(session.ok());
        EXPECT_EQ(session.state(), readerState);
        EXPECT_EQ(ReaderSession::current(), &session);
        ASSERT_NE(readerState->style, nullptr);
        ASSERT_NE(readerState->pageList, nullptr);
        EXPECT_NE(readerState->kentenFont, nullptr);
        const StyleFontEnv *env = session.fontEnv();
        // The environment lends out the session's own objects: the same font system and the same
        // emphasis font pointer that the record holds, not copies.
        EXPECT_EQ(env->readerFonts, session.fonts());
        EXPECT_EQ(env->infoFonts, nullptr);
        EXPECT_EQ(env->emphasisFont, readerState->kentenFont);
        // The style's fonts live in the session's font system; the session
        // releases them before it.
        styleInitDefault(readerState->style, "default");
        styleCreateFonts(readerState->style, env);
        EXPECT_NE(readerState->style->fontMain, nullptr);

        // One session at a time: a second one holds nothing.
        ReaderSession second(KENTEN.c_str());
        // The second session is destroyed before the first, in reverse order of construction. As
        // it owns nothing, its end must leave the first one's record alone.
        EXPECT_FALSE(second.ok());
        EXPECT_EQ(second.state(), nullptr);
        EXPECT_EQ(second.fonts(), nullptr);
    }
    EXPECT_EQ(readerState, nullptr);
    EXPECT_EQ(ReaderSession::current(), nullptr);
    FcFini(); // fontconfig keeps its configuration until then
}

TEST(ReaderSession, MissingKentenFontIsNoError)
{
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // let the compiler deduce it. Each pass ends its session before the next begins, as only one
    // can hold the record.
    for (const char *path : {static_cast<const char *>(nullptr), "", "/nonexistent/kenten.otf"}) {
        SCOPED_TRACE(path ? path : "(none)");
        ReaderSession session(path);
        ASSERT_TRUE(session.ok());
        EXPECT_EQ(readerState->kentenFont, nullptr);
        EXPECT_EQ(session.fontEnv()->emphasisFont, nullptr);
    }
    EXPECT_EQ(readerState, nullptr);
}

TEST(ReaderSession, DoesNotTouchAStateItDoesNotOwn)
{
    ASSERT_TRUE(createReaderState());
    ReaderState *other = readerState;
    {
        // A record that already exists, made by somebody else, keeps the session from starting
        // just as another session would.
        ReaderSession session;
        EXPECT_FALSE(session.ok());
        LoadedDocument doc;
        session.setDocument(std::move(doc), "/x.txt"); // no state: nothing
    }
    // Neither setDocument nor the session's destructor may change or free the foreign record, so
    // the pointer and the empty path are as before, and the test frees the record itself.
    EXPECT_EQ(readerState, other);
    EXPECT_STREQ(other->filePath.c_str(), "");
    freeReaderState();
}

// A new document replaces the old one and its layout; it is not laid out.
TEST(ReaderSession, SetDocumentReplacesTheOldDocumentAndLayout)
{
    ReaderSession session;
    ASSERT_TRUE(session.ok());
    ReaderState *rs = session.state();
    rs->document = coretest::blockOf("\x02\0\0\0\0\x01\0");
    // Gives the old document a layout of three pages with the last one current, so that each of
    // these values has something to lose when the document is replaced.
    rs->pageList->pages.resize(3);
    rs->pageList->pageCount = 3;
    rs->currentPage = &rs->pageList->pages[2];

    LoadedDocument doc;
    // The length is given because the text contains zero bytes; a string built from the bare
    // literal would stop at the first of them.
    doc.text.data = coretest::blockOf(std::string("\x02\x01\0\0\0\x01\0", 7));
    doc.text.size = 7;
    doc.encoding = 2;
    doc.fromZip = true;
    session.setDocument(std::move(doc), "/books/本.zip");
    ASSERT_NE(rs->document, nullptr);
    EXPECT_EQ(rs->document[1], 1);
    EXPECT_EQ(rs->documentSize, 7);
    EXPECT_EQ(rs->encoding, 2);
    EXPECT_EQ(rs->fromZip, 1);
    EXPECT_STREQ(rs->filePath.c_str(), "/books/本.zip");
    // The old page list is emptied, so a current page kept from it would point at a page that is
    // gone.
    EXPECT_EQ(rs->currentPage, nullptr);
    EXPECT_EQ(rs->pageList->pageCount, 0);
    EXPECT_TRUE(rs->pageList->pages.empty());
}

} // namespace
