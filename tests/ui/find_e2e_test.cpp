// The real yomite on Xvfb: finding a word that occurs three times (as
// "Tokyo", full-width "ＴＯＫＹＯ" and "tokyo") and stepping through the
// matches both ways, round the ends; dragging over the page selects
// without turning it, and a click still turns it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "reader/core/page_text.h"
#include "tests/ui/reader_run.h"

namespace {

using e2e::Image;
using e2e::Reader;
using e2e::server;
using e2e::TempHome;

// 120 short lines; the word on lines 20, 60 and 100, so on three pages
// none of which is the first.
std::string book(const TempHome &home)
{
    std::string text;
    for (int i = 0; i < 120; i++) {
        if (i == 20)
            text += "Tokyoへ行く。\n";
        else if (i == 60)
            text += "ＴＯＫＹＯの町。\n";
        else if (i == 100)
            text += "tokyoに帰る。\n";
        else
            text += "吾輩は猫である。\n";
    }
    const std::string path = home.dir + "/books/find.txt";
    e2e::writeFile(path, text);
    return path;
}

// The upper part of the page view, clear of the find bar and its notice.
struct Region {
    int x = 0, y = 30, w = 0, h = 0;
};

Region pageTop(Reader &r, XWin w)
{
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    return Region {0, 30, width, std::max(1, height - 150)};
}

int highlighted(const Image &img)
{
    int n = 0;
    for (uint32_t px : img.px)
        n += px == HIGHLIGHT_RGB;
    return n;
}

// Waits for the region to show text and to stay the same for a moment.
Image settled(Reader &r, XWin w, const Region &a)
{
    Image now, last;
    e2e::waitFor([&] {
        last = now;
        now = r.grab(w, a.x, a.y, a.w, a.h);
        const bool text = std::set<uint32_t>(now.px.begin(), now.px.end()).size() > 2;
        if (!(text && now == last))
            usleep(50000);
        return text && now == last;
    });
    return now;
}

// Waits for the region to differ from before, then to settle.
Image nextImage(Reader &r, XWin w, const Region &a, const Image &before)
{
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, before, false));
    return settled(r, w, a);
}

// Ctrl+F, then waits for the bar to show above the toolbar.
void openBar(Reader &r, XWin w)
{
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    const Image strip = r.grab(w, 0, height - 70, width, 20);
    r.tap(XK_f, {XK_Control_L});
    EXPECT_TRUE(r.waitImage(w, 0, height - 70, strip, false));
}

void typeText(Reader &r, const std::string &ascii)
{
    for (char c : ascii)
        r.tap(static_cast<KeySym>(c));
}

// The program started on the book, its first page drawn and settled.
class FindRun : public testing::Test {
protected:
    void SetUp() override
    {
        NEED_XVFB();
        r_ = std::make_unique<Reader>(server(), home_.dir);
        ASSERT_TRUE(r_->start({book(home_)}));
        w_ = r_->waitTitle("find.txt [UTF-8]");
        ASSERT_NE(w_, 0u) << r_->stderrText();
        r_->focus(w_);
        a_ = pageTop(*r_, w_);
        first_ = settled(*r_, w_, a_);
    }
    void TearDown() override
    {
        if (!r_ || !w_)
            return;
        r_->close(w_);
        EXPECT_EQ(r_->wait(), 0) << r_->stderrText();
    }

    TempHome home_;
    std::unique_ptr<Reader> r_;
    XWin w_ = 0;
    Region a_;
    Image first_;
};

TEST_F(FindRun, StepsThroughThreeMatchesBothWaysRoundTheEnds)
{
    Reader &r = *r_;
    const XWin w = w_;
    const Region a = a_;
    const Image first = first_;
    ASSERT_EQ(highlighted(first), 0);

    // Ctrl+F opens the bar; the letters go into its field, not to the
    // page keys; Return finds the first match.
    openBar(r, w);
    typeText(r, "tokyo");
    r.tap(XK_Return);
    Image m[3];
    m[0] = nextImage(r, w, a, first);
    EXPECT_GT(highlighted(m[0]), 0);
    r.tap(XK_Return);
    m[1] = nextImage(r, w, a, m[0]);
    EXPECT_GT(highlighted(m[1]), 0);
    r.tap(XK_Return);
    m[2] = nextImage(r, w, a, m[1]);
    EXPECT_GT(highlighted(m[2]), 0);
    EXPECT_NE(m[2], m[0]);
    // Past the last match: round to the first.
    r.tap(XK_Return);
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, m[0], true));
    // Backwards round the start to the last, then back to the second.
    r.tap(XK_Return, {XK_Shift_L});
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, m[2], true));
    r.tap(XK_Return, {XK_Shift_L});
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, m[1], true));
    // F3 and Shift+F3 step too.
    r.tap(XK_F3);
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, m[2], true));
    r.tap(XK_F3, {XK_Shift_L});
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, m[1], true));
    // A text that is not there changes nothing but the notice; the field
    // keeps the focus, so more letters still go into it.
    r.tap(XK_x);
    r.tap(XK_Return);
    EXPECT_TRUE(e2e::waitFor([&] { return highlighted(r.grab(w, a.x, a.y, a.w, a.h)) == 0; }));
    // Back to the word: the search starts again on the page shown.
    r.tap(XK_BackSpace);
    r.tap(XK_Return);
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, m[1], true));
    // Ctrl+F again selects the field's text, so typing replaces it.
    // A changed text drops the highlight until it is found again.
    r.tap(XK_f, {XK_Control_L});
    typeText(r, "tokyo");
    EXPECT_TRUE(e2e::waitFor([&] { return highlighted(r.grab(w, a.x, a.y, a.w, a.h)) == 0; }));
    r.tap(XK_Return);
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, m[1], true));
    // Escape closes the bar and takes the highlight away.
    r.tap(XK_Escape);
    EXPECT_TRUE(e2e::waitFor([&] { return highlighted(r.grab(w, a.x, a.y, a.w, a.h)) == 0; }));
    const Image closed = settled(r, w, a);
    // The page keys are back: Left turns the page.
    r.tap(XK_Left);
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, closed, false));
}

TEST_F(FindRun, DraggingSelectsAndAClickStillTurnsThePage)
{
    Reader &r = *r_;
    const XWin w = w_;
    const Region a = a_;
    const Image first = first_;

    // Down the rightmost column: the first line's characters.
    const int x = a.w - 60;
    r.moveTo(w, x, 30 + 40);
    XTestFakeButtonEvent(r.x().d, 1, True, CurrentTime);
    XSync(r.x().d, False);
    for (int y = 40; y <= 120; y += 10) {
        r.moveTo(w, x, 30 + y);
        usleep(20000);
    }
    XTestFakeButtonEvent(r.x().d, 1, False, CurrentTime);
    XSync(r.x().d, False);
    Image selected = nextImage(r, w, a, first);
    EXPECT_GT(highlighted(selected), 0);
    // Ctrl+C copies the selection; a click turns the page and drops it.
    r.tap(XK_c, {XK_Control_L});
    r.click(w, x, 30 + 60, 1);
    Image second = nextImage(r, w, a, selected);
    EXPECT_EQ(highlighted(second), 0);
    EXPECT_NE(second, first);
    // Pasted into the find field, the copied text is found on this page
    // too (every line but three is the same).
    openBar(r, w);
    r.tap(XK_v, {XK_Control_L});
    r.tap(XK_Return);
    EXPECT_TRUE(e2e::waitFor([&] { return highlighted(r.grab(w, a.x, a.y, a.w, a.h)) > 0; }));
}

} // namespace
