// The bookmark window in this process on a test X server: its first size,
// the tool bar of each tab, the buttons that need a list or a row doing
// nothing without one (no dialog is run: the calls return), the menu adds
// while it is open, and its close request.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "reader/core/bookmark_refs.h"
#include "reader/core/bookmarks.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "reader/ui/bookmark_commands.h"
#include "reader/ui/bookmark_window.h"
#include "reader/ui/main_window.h"
#include "reader/ui/open_document.h"
#include "reader/ui/reader_setup.h"
#include "tests/backend/app_session.h"
#include "toolkit/widgets/tool_bar.h"

namespace {

// Gives each test an AppSession on the shared Xvfb display, a reader session, a main window and an
// empty bookmark directory. The tests open the bookmark window and pass hand-built events straight
// to its onEvent handler, so no pointer or key input goes through the X server. Results are read
// back from the global readerState and the bookmark counts. The helpers look the window up in
// readerState on every call and dereference it, so openBookmarkWindow must come before them and
// the close event must come last.
class BookmarkWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display());
        ASSERT_TRUE(session_->ok());
        reader_ = startReaderSession(YOMITE_STAGE_DIR "/share/yomite");
        ASSERT_NE(reader_, nullptr);
        // Assigned rather than or-ed, so VIEW_BOOKMARK_WINDOW starts off.
        readerState->viewFlags = VIEW_PAGE_TOOLBAR;
        styleSelect(readerState->style, "/nonexistent", "default", readerFontEnv());
        // mkdtemp writes the final name into this buffer, so it has to be a writable array.
        char tmpl[] = "/tmp/yomite-bkmwin-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        loadGlobalBookmarks(dir_.c_str());
        const int32_t zero[7] = {};
        ASSERT_TRUE(createMainWindow(zero));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the reader goes while the session it was started on still exists.
        reader_.reset();
        session_.reset();
        // GoogleTest runs TearDown even after SetUp has skipped or failed, and then dir_ may never
        // have been set.
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
    Window *window() { return readerState->bookmarkWindow; }
    // Counts the items of the first ToolBar among the direct children, separators included; -1
    // means there is no tool bar.
    int toolItems()
    {
        for (Widget *c = window()->firstChild; c; c = c->next)
            if (ToolBar *b = widget_as<ToolBar>(c))
                return static_cast<int>(b->items.size());
        return -1;
    }
    // The handler takes a non-const Event; the callers pass non-const locals, so casting the const
    // away is well defined.
    void send(const Event &ev) { window()->onEvent(window(), const_cast<Event *>(&ev)); }
    void press(int button)
    {
        EventCommand c {};
        c.type = EVENT_COMMAND;
        c.target = window();
        c.cmdId = button;
        c.sourceKind = TOOL_BAR_SOURCE_BUTTON;
        send(c);
    }
    // Sends only the change notification with the new index in param1; the tab bar widget itself
    // is not touched here.
    void selectTab(int tab)
    {
        EventNotify n {};
        n.type = EVENT_NOTIFY;
        n.target = window();
        n.senderId = BOOKMARK_TAB_BAR;
        n.notifyType = NOTIFY_CHANGED;
        n.param1 = tab;
        send(n);
    }

    std::unique_ptr<AppSession> session_;
    std::unique_ptr<ReaderSession> reader_;
    std::string dir_;
};

TEST_F(BookmarkWindowTest, OpensAt300By400AndEachTabHasItsToolBar)
{
    openBookmarkWindow();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->width, BOOKMARK_WINDOW_DEFAULT_WIDTH);
    EXPECT_EQ(window()->height, BOOKMARK_WINDOW_DEFAULT_HEIGHT);
    EXPECT_EQ(toolItems(), 4); // open, separator, add, delete
    selectTab(1);
    EXPECT_EQ(readerState->bookmarkTab, 1);
    EXPECT_EQ(toolItems(), 9);
    selectTab(0);
    EXPECT_EQ(readerState->bookmarkTab, 0);
    EXPECT_EQ(toolItems(), 4);
}

TEST_F(BookmarkWindowTest, ButtonsWithoutARowOrAListDoNothing)
{
    openBookmarkWindow();
    ASSERT_NE(window(), nullptr);
    for (int button : {BOOKMARK_BUTTON_OPEN, BOOKMARK_BUTTON_DELETE, BOOKMARK_BUTTON_ADD})
        press(button); // no document: the add is refused silently
    selectTab(1);
    for (int button : {BOOKMARK_BUTTON_GO, BOOKMARK_BUTTON_DELETE, BOOKMARK_BUTTON_COMMENT, BOOKMARK_BUTTON_SAVE,
                       BOOKMARK_BUTTON_CLEAR, BOOKMARK_BUTTON_ADD})
        press(button);
    EXPECT_EQ(bookmarkCount(BookmarkKind::GLOBAL), 0);
    EXPECT_EQ(bookmarkCount(BookmarkKind::LOCAL), 0);
    // A refused add must not leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/" + GLOBAL_BOOKMARK_FILE));
}

TEST_F(BookmarkWindowTest, AddsWhileOpenShowNoMessageAndCloseKeepsTheState)
{
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 0, false);
    ASSERT_NE(readerState->currentPage, nullptr);
    // Set by hand so that the check after closing sees the bit cleared, not merely never set.
    readerState->viewFlags |= VIEW_BOOKMARK_WINDOW;
    openBookmarkWindow();
    ASSERT_NE(window(), nullptr);
    // With the window open no message box runs, so these calls return.
    addBookmarkCommand(BookmarkKind::GLOBAL);
    press(BOOKMARK_BUTTON_ADD);
    // Both adds were made on the same page: the global list keeps duplicates and reaches 2, while
    // the local one below stays at 1.
    EXPECT_EQ(bookmarkCount(BookmarkKind::GLOBAL), 2);
    selectTab(1);
    addBookmarkCommand(BookmarkKind::LOCAL);
    press(BOOKMARK_BUTTON_ADD); // the same line again: refused
    EXPECT_EQ(bookmarkCount(BookmarkKind::LOCAL), 1);

    // A global bookmark of the open file jumps without reloading it.
    const uint8_t *document = readerState->document.get();
    // Leaves the bookmarked page, otherwise the check for page index 0 would hold without any
    // jump.
    movePage(MOVE_LAST);
    BookmarkRef first = nullptr;
    // Once first is set it is kept, so later bookmarks do not replace it.
    forEachBookmark(BookmarkKind::GLOBAL, [&](BookmarkRef r) { first = first ? first : r; });
    openGlobalBookmark(first);
    EXPECT_EQ(pageIndexOf(readerState->currentPage), 0);
    EXPECT_EQ(readerState->document.get(), document);

    Event close {};
    close.type = EVENT_CLOSE;
    close.target = window();
    send(close);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(readerState->viewFlags & VIEW_BOOKMARK_WINDOW, 0);
    // Elements 2 and 3 hold the width and height, still readable after the window is gone.
    EXPECT_EQ(readerState->bookmarkWindowState[2], BOOKMARK_WINDOW_DEFAULT_WIDTH);
    EXPECT_EQ(readerState->bookmarkWindowState[3], BOOKMARK_WINDOW_DEFAULT_HEIGHT);
}

} // namespace
