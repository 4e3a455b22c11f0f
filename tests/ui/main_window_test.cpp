// The main window in this process on a test X server: the slider's range
// and its right-to-left mapping in one- and two-page mode, page moves,
// fitting the window to the page, the title, pointer actions, and the page
// shown while the rest of a layout runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "reader/core/style_fit.h"
#include "reader/ui/layout_progress.h"
#include "reader/ui/main_commands.h"
#include "reader/ui/main_window.h"
#include "reader/ui/open_document.h"
#include "reader/ui/page_view.h"
#include "reader/ui/reader_setup.h"
#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/widgets/slider.h"

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display());
        ASSERT_TRUE(session_->ok());
        reader_ = startReaderSession(YOMITE_STAGE_DIR "/share/yomite");
        ASSERT_NE(reader_, nullptr);
        readerState->viewFlags = VIEW_PAGE_TOOLBAR | VIEW_PAGE_INFO;
        const uint8_t buttons[] = {1, 2, 1, 2, 1, 2};
        std::memcpy(readerState->buttonActions, buttons, sizeof buttons);
        styleSelect(readerState->style, "/nonexistent", "default", readerFontEnv());
        // Most cases are about the fixed page; the fitted one has its own.
        readerState->style->fit = 0;
    }
    void TearDown() override
    {
        reader_.reset();
        session_.reset();
    }
    bool create(const int32_t *state = nullptr)
    {
        const int32_t zero[7] = {};
        return createMainWindow(state ? state : zero);
    }
    void open() { openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 0, false); }
    Slider *slider() { return mainWindow()->slider; }
    int index() { return readerState->currentPage ? pageIndexOf(readerState->currentPage) : -1; }
    // The window handling a slider change to value, as the slider reports it.
    void slide(int value)
    {
        slider_set_pos(slider(), value);
        EventNotify n {};
        n.type = EVENT_NOTIFY;
        n.target = mainWindow();
        n.sender = slider();
        n.senderId = TOOLBAR_SLIDER;
        n.param1 = value;
        n.param2 = SLIDER_CHANGED;
        mainWindow()->onEvent(mainWindow(), &n);
    }

    // A resize as the window manager reports it: the new size, then the
    // configure event.
    void resizeByUser(int width, int height)
    {
        Window *win = mainWindow();
        window_resized_by_wm(win, width, height);
        EventConfigure c {};
        c.type = EVENT_CONFIGURE;
        c.target = win;
        c.width = width;
        c.height = height;
        c.what = 1;
        win->onEvent(win, &c);
    }

    std::unique_ptr<AppSession> session_;
    std::unique_ptr<ReaderSession> reader_;
};

TEST_F(MainWindowTest, EmptyWindowFitsThePageAndIgnoresPageCommands)
{
    ASSERT_TRUE(create());
    EXPECT_STREQ(windowTitleText(), "yomite");
    int pw = 0, ph = 0;
    stylePageSize(readerState->style, &pw, &ph);
    MainWindow *win = mainWindow();
    EXPECT_EQ(win->pageView->width, pw);
    EXPECT_EQ(win->pageView->height, ph);
    EXPECT_FALSE(widget_is_enabled(slider()));
    movePage(MOVE_NEXT);
    movePage(MOVE_LAST);
    runButtonAction(0);
    slide(0);
    EXPECT_EQ(readerState->currentPage, nullptr);
    // The user may make the window smaller than a page afterwards.
    window_resize(win, win->width / 2, win->height / 2);
    EXPECT_LT(win->pageView->width, pw);
}

// A page that follows the window: the first window is two thirds of the
// work area high, the page fills it, and a resize lays the book out again
// for the last size, still on the page that holds the line it was on.
TEST_F(MainWindowTest, FittedPageFollowsTheWindowAndKeepsThePlace)
{
    Style *style = readerState->style;
    style->fit = 1;
    ASSERT_TRUE(create());
    MainWindow *win = mainWindow();
    int area[4] = {};
    app_work_area(area);
    EXPECT_EQ(win->height, area[3] * 2 / 3);
    auto expectFilled = [&] {
        const int vw = win->pageView->width, vh = win->pageView->height;
        int pw = 0, ph = 0;
        stylePageSize(style, &pw, &ph);
        EXPECT_LE(pw, vw);
        EXPECT_LE(ph, vh);
        // One more column or character would not fit.
        style->lines++;
        stylePageSize(style, &pw, nullptr);
        style->lines--;
        style->chars++;
        stylePageSize(style, nullptr, &ph);
        style->chars--;
        EXPECT_GT(pw, vw);
        EXPECT_GT(ph, vh);
    };
    expectFilled();

    open();
    ASSERT_NE(readerState->document, nullptr);
    movePage(3);
    const int32_t line = pageLineOf(readerState->currentPage);
    const int32_t lines = style->lines;
    // Dragging an edge: many sizes in a row, the last one counts.
    for (int step = 1; step <= 5; step++)
        resizeByUser(384 + 60 * step, 500);
    ASSERT_TRUE(run_until(
        win, [&] { return style->lines != lines && !timer_exists(win, 1) && !readerState->layoutInProgress; }));
    EXPECT_EQ(win->width, 384 + 60 * 5);
    expectFilled();
    ASSERT_NE(readerState->currentPage, nullptr);
    const int i = index();
    EXPECT_LE(pageLineOf(readerState->currentPage), line);
    if (i + 1 < readerState->pageList->pageCount) {
        EXPECT_GT(pageLineOf(pageAtIndex(readerState->pageList, i + 1)), line);
    }
}

// Windows far too small or large for a page: counts stay inside what a
// style may hold, the book stays open, nothing loops.
TEST_F(MainWindowTest, FittedPageInTinyAndHugeWindows)
{
    Style *style = readerState->style;
    style->fit = 1;
    ASSERT_TRUE(create());
    MainWindow *win = mainWindow();
    open();
    for (const auto &[w, h] : {std::pair {50, 50}, {30000, 400}, {1, 1}, {600, 30000}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        resizeByUser(w, h);
        auto fitted = [&] {
            const StyleFit fit =
                styleFitFor(style, styleMainPixelSize(style), win->pageView->width, win->pageView->height);
            return fit.chars == style->chars && fit.lines == style->lines;
        };
        EXPECT_TRUE(
            run_until(win, [&] { return fitted() && !timer_exists(win, 1) && !readerState->layoutInProgress; }));
        EXPECT_GE(style->chars, 1);
        EXPECT_LE(style->lines, 200);
        EXPECT_NE(readerState->currentPage, nullptr);
    }
}

TEST_F(MainWindowTest, SavedSizeWinsOverThePage)
{
    const int32_t state[7] = {0, 0, 300, 200, 0, 0, 0};
    ASSERT_TRUE(create(state));
    EXPECT_EQ(mainWindow()->width, 300);
    EXPECT_EQ(mainWindow()->height, 200);
}

TEST_F(MainWindowTest, SliderRunsRightToLeftInBothModes)
{
    ASSERT_TRUE(create());
    open();
    ASSERT_NE(readerState->document, nullptr);
    const int n = readerState->pageList->pageCount;
    ASSERT_GT(n, 2);
    EXPECT_EQ(std::string(windowTitleText()), "sample.txt [UTF-8]");
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(widget_is_enabled(slider()));
    EXPECT_EQ(slider()->min, 0);
    EXPECT_EQ(slider()->max, n - 1);
    EXPECT_EQ(slider()->pos, n - 1); // the right end is the first page
    movePage(MOVE_NEXT);
    EXPECT_EQ(index(), 1);
    EXPECT_EQ(slider()->pos, n - 2);
    movePage(MOVE_LAST);
    EXPECT_EQ(index(), n - 1);
    EXPECT_EQ(slider()->pos, 0);
    movePage(MOVE_NEXT); // stops at the end
    EXPECT_EQ(index(), n - 1);
    slide(n - 1 - 2);
    EXPECT_EQ(index(), 2);
    movePage(MOVE_FIRST);
    movePage(MOVE_PREV);
    EXPECT_EQ(index(), 0);

    // Two pages per view: (n + 1) / 2 spreads, each starting at an even page.
    readerState->style->pages = 2;
    movePage(2);
    relayoutKeepingPosition();
    const int spreads = (readerState->pageList->pageCount + 1) / 2;
    EXPECT_EQ(slider()->max, spreads - 1);
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(slider()->pos, spreads - 1 - 1);
    movePage(3); // an odd page shows its spread
    EXPECT_EQ(index(), 2);
    movePage(MOVE_LAST);
    EXPECT_EQ(index() % 2, 0);
    EXPECT_EQ(slider()->pos, 0);
    slide(spreads - 1);
    EXPECT_EQ(index(), 0);
    movePage(MOVE_NEXT);
    EXPECT_EQ(index(), 2);
}

TEST_F(MainWindowTest, ButtonActionsFollowTheirSlots)
{
    ASSERT_TRUE(create());
    open();
    runButtonAction(pointerSlot(1)); // left: next
    EXPECT_EQ(index(), 1);
    runButtonAction(scrollSlot(0, 1)); // wheel down: previous
    EXPECT_EQ(index(), 0);
    runButtonAction(scrollSlot(-1, 0)); // scroll left: next
    EXPECT_EQ(index(), 1);
    std::memset(readerState->buttonActions, 0, READER_BUTTONS);
    for (int slot = 0; slot < READER_BUTTONS; slot++)
        runButtonAction(slot);
    EXPECT_EQ(index(), 1);
}

TEST_F(MainWindowTest, OneShortPageLeavesTheSliderDisabled)
{
    ASSERT_TRUE(create());
    char tmpl[] = "/tmp/yomite-short-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/short.txt";
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("短い。\n", f);
    fclose(f);
    openDocument(readerState->mainWindow, path.c_str(), -1, 0, false);
    EXPECT_EQ(readerState->pageList->pageCount, 1);
    EXPECT_FALSE(widget_is_enabled(slider()));
    remove(path.c_str());
    rmdir(tmpl);
}

// Waits on the worker, the toolkit lock released, until cond holds
// (checked under the lock) or 5 s passed.
bool waitLocked(const std::function<bool()> &cond)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        thread_lock();
        const bool met = cond();
        thread_unlock();
        if (met || std::chrono::steady_clock::now() > end)
            return met;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Opening and laying out again: the page asked for is on the screen while
// the rest of the book is laid out on the worker (held there by the worker
// hook), it stays through a redraw, input made meanwhile acts afterwards,
// and a close request cancels the rest.
class LayoutProgressTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(create());
        x_ = std::make_unique<XClient>(xvfb_shared(false).display());
        ASSERT_NE(x_->d, nullptr);
    }
    void TearDown() override
    {
        setLayoutWorkerHook(nullptr, nullptr);
        setLayoutFirstPageBudget(-1);
        x_.reset();
        MainWindowTest::TearDown();
    }

    // The colours of the middle of the page view as the server shows it.
    std::set<uint32_t> pageColours()
    {
        Widget *view = mainWindow()->pageView;
        const int w = view->width / 2, h = view->height / 2;
        XImage *img = XGetImage(x_->d, mainWindow()->backend->xwin, view->absX + w / 2, view->absY + h / 2,
                                static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
        std::set<uint32_t> colours;
        if (!img)
            return colours;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                colours.insert(static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xffffff);
        XDestroyImage(img);
        return colours;
    }
    // A left click on the middle of the page view, through the server.
    void clickPage()
    {
        Widget *view = mainWindow()->pageView;
        int rx = 0, ry = 0;
        XWin child = 0;
        XTranslateCoordinates(x_->d, mainWindow()->backend->xwin, DefaultRootWindow(x_->d),
                              view->absX + view->width / 2, view->absY + view->height / 2, &rx, &ry, &child);
        XTestFakeMotionEvent(x_->d, 0, rx, ry, CurrentTime);
        XTestFakeButtonEvent(x_->d, 1, True, CurrentTime);
        XTestFakeButtonEvent(x_->d, 1, False, CurrentTime);
        XSync(x_->d, False);
    }

    std::unique_ptr<XClient> x_;
};

// What the worker saw before it went on.
struct HeldWorker {
    LayoutProgressTest *test;
    std::function<void(HeldWorker &)> whileHeld;
    int calls = 0;
    size_t pagesBefore = 0;
    int shownIndex = -1;
    std::set<uint32_t> colours;
    std::set<uint32_t> coloursAfterRedraw;
};

void holdWorker(void *user)
{
    auto *h = static_cast<HeldWorker *>(user);
    h->calls++;
    thread_lock();
    h->pagesBefore = readerState->pageList->pages.size();
    h->shownIndex = readerState->currentPage ? readerState->currentPage->index : -1;
    thread_unlock();
    if (h->whileHeld)
        h->whileHeld(*h);
}

TEST_F(LayoutProgressTest, PageShowsAndStaysWhileTheRestIsLaidOutAndAClickActsAfterwards)
{
    HeldWorker held {};
    held.whileHeld = [this](HeldWorker &h) {
        h.colours = pageColours();
        // A redraw of the view while the rest is laid out shows the same page.
        thread_lock();
        // The window's own copy of the view is lost too (as in a resize).
        Widget *view = mainWindow()->pageView;
        pixbuf_fill_box(mainWindow()->image, view->absX, view->absY, view->width, view->height, 0);
        XClearArea(g_xb->display, mainWindow()->backend->xwin, 0, 0, 0, 0, False);
        widget_redraw(view);
        loop_wakeup();
        thread_unlock();
        waitLocked([] { return !(mainWindow()->pageView->internalFlags & WIDGET_INT_DRAW); });
        XSync(x_->d, False);
        h.coloursAfterRedraw = pageColours();
        clickPage();
        // The loop has read the click from the server before the layout ends.
        waitLocked([] {
            const std::vector<XEvent> &held = g_xb->deferredInput;
            return std::any_of(held.begin(), held.end(), [](const XEvent &e) { return e.type == ButtonRelease; });
        });
    };
    setLayoutWorkerHook(holdWorker, &held);
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 0, false);
    EXPECT_EQ(held.calls, 1);
    EXPECT_GE(held.pagesBefore, 1u);
    EXPECT_LT(held.pagesBefore, readerState->pageList->pages.size());
    EXPECT_EQ(held.shownIndex, 0);
    EXPECT_GT(held.colours.size(), 2u) << "no text on the page while the layout ran";
    EXPECT_EQ(held.coloursAfterRedraw, held.colours);
    EXPECT_EQ(readerState->pageList->pageCount, 6);
    ASSERT_NE(readerState->currentPage, nullptr);
    EXPECT_EQ(readerState->currentPage, &readerState->pageList->pages[0]);
    // The click made during the layout turns the page now.
    EXPECT_TRUE(run_until(mainWindow(), [this] { return index() == 1; })) << "page " << index();
}

// A reload asks for a page index; a relayout keeps the page of the line it
// was on. Both show it before the rest is laid out.
TEST_F(LayoutProgressTest, ReloadAndRelayoutShowTheirPageFirst)
{
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 0, false);
    ASSERT_EQ(readerState->pageList->pageCount, 6);
    HeldWorker held {};
    setLayoutWorkerHook(holdWorker, &held);
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 3, true);
    EXPECT_EQ(held.calls, 1);
    EXPECT_EQ(held.shownIndex, 3);
    EXPECT_EQ(index(), 3);
    EXPECT_EQ(readerState->currentPage, &readerState->pageList->pages[3]);

    held = HeldWorker {};
    relayoutKeepingPosition();
    EXPECT_EQ(held.calls, 1);
    EXPECT_EQ(held.shownIndex, 3);
    EXPECT_EQ(index(), 3);
    EXPECT_EQ(readerState->pageList->pageCount, 6);
}

// With no time for it on the main thread, the worker lays out the pages up
// to the one asked for, which is shown before the rest: by its line on
// opening, by its index on reloading.
TEST_F(LayoutProgressTest, PageFurtherInIsLaidOutByTheWorkerAndShownBeforeTheRest)
{
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 0, false);
    ASSERT_EQ(readerState->pageList->pageCount, 6);
    const int32_t line = readerState->pageList->pages[4].line;
    ASSERT_GT(line, readerState->pageList->pages[3].line);
    setLayoutFirstPageBudget(0);
    HeldWorker held {};
    setLayoutWorkerHook(holdWorker, &held);
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, line, false);
    EXPECT_EQ(held.calls, 1);
    EXPECT_EQ(held.shownIndex, 4);
    EXPECT_EQ(held.pagesBefore, 5u);
    EXPECT_EQ(index(), 4);

    held = HeldWorker {};
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 2, true);
    EXPECT_EQ(held.calls, 1);
    EXPECT_EQ(held.shownIndex, 2);
    EXPECT_EQ(held.pagesBefore, 3u);
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(readerState->currentPage, &readerState->pageList->pages[2]);
}

// In two-page mode the left page of the spread is laid out before the
// spread is shown.
TEST_F(LayoutProgressTest, SpreadWaitsForItsLeftPage)
{
    readerState->style->pages = 2;
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 0, false);
    ASSERT_EQ(readerState->pageList->pageCount, 6);
    for (int64_t budget : {0, -1}) {
        setLayoutFirstPageBudget(budget);
        HeldWorker held {};
        setLayoutWorkerHook(holdWorker, &held);
        openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 3, true);
        EXPECT_EQ(held.calls, 1) << budget;
        EXPECT_EQ(held.shownIndex, 2) << budget;
        EXPECT_EQ(held.pagesBefore, 4u) << budget;
        EXPECT_EQ(index(), 2) << budget;
    }
}

TEST_F(LayoutProgressTest, CloseRequestDuringTheRestLeavesNoPages)
{
    HeldWorker held {};
    held.whileHeld = [](HeldWorker &) {
        thread_lock();
        Event close {};
        close.type = EVENT_CLOSE;
        close.target = mainWindow();
        mainWindow()->onEvent(mainWindow(), &close);
        thread_unlock();
    };
    setLayoutWorkerHook(holdWorker, &held);
    openDocument(readerState->mainWindow, YOMITE_SOURCE_DIR "/data/sample.txt", -1, 0, false);
    EXPECT_EQ(held.calls, 1);
    EXPECT_TRUE(readerState->pageList->pages.empty());
    EXPECT_EQ(readerState->currentPage, nullptr);
    EXPECT_TRUE(takePendingQuit());
}

// A book shorter than a page: its one page is shown and counted.
TEST_F(LayoutProgressTest, BookShorterThanAPageShowsItsPage)
{
    const std::string path = testing::TempDir() + "/layout_progress_short.txt";
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\xe3\x81\x82\xe3\x81\x84\n", f);
    std::fclose(f);
    openDocument(readerState->mainWindow, path.c_str(), -1, 0, false);
    EXPECT_EQ(readerState->pageList->pageCount, 1);
    EXPECT_EQ(index(), 0);
    std::remove(path.c_str());
}

} // namespace
