// The real yomite on Xvfb: the page number and text line dialogs show the
// pages yomite-render draws, numbers out of range included, and the open
// dialog opens a typed path in the encoding chosen on its encoding row.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>

#include "tests/ui/reader_run.h"
#include "tests/ui/render_run.h"

namespace {

using e2e::Reader;
using e2e::renderedPage;
using e2e::renderTool;
using e2e::server;
using e2e::showsPage;
using e2e::TempHome;

constexpr int CHAPTERS = 7, CHAPTER_LINES = 21;

// Seven chapters of a large heading and 20 lines, over several pages; every
// line is different, so is every page.
std::string chaptersBook(const TempHome &home)
{
    std::string text;
    for (int c = 1; c <= CHAPTERS; c++) {
        text += "［＃大見出し］第" + std::to_string(c) + "章［＃大見出し終わり］\n";
        for (int i = 1; i < CHAPTER_LINES; i++)
            text += "第" + std::to_string(c) + "章の" + std::to_string(i) + "行目、吾輩は猫である。\n";
    }
    const std::string path = home.dir + "/books/chapters.txt";
    e2e::writeFile(path, text);
    return path;
}

bool windowGone(Reader &r, const std::string &title)
{
    return e2e::waitFor([&] { return r.findWindow([&](const std::string &t) { return t == title; }) == 0; });
}

// Types text of lowercase letters, digits and the characters of paths.
void typeText(Reader &r, const std::string &text)
{
    for (char c : text) {
        if (c == '_')
            r.tap(XK_minus, {XK_Shift_L});
        else if (std::isupper(static_cast<unsigned char>(c)))
            r.tap(static_cast<KeySym>(std::tolower(static_cast<unsigned char>(c))), {XK_Shift_L});
        else
            r.tap(c == '/' ? XK_slash : c == '.' ? XK_period : c == '-' ? XK_minus : static_cast<KeySym>(c));
    }
}

// The program on the chapters book with fixed pages (not fitted to the
// window), so its pages are the ones yomite-render draws.
class GotoRun : public testing::Test {
protected:
    void SetUp() override
    {
        NEED_XVFB();
        e2e::writeFile(home_.config("styles.conf"), "[styles]\nver=1\nnum=1\n[0]\nname=default\nfit=0\n");
        path_ = chaptersBook(home_);
        // "pages N", then a line of level, page number and text per heading.
        std::istringstream info(renderTool(home_.dir, "--info '" + path_ + "'"));
        std::string word;
        info >> word >> pageCount_;
        ASSERT_GT(pageCount_, 2);
        int level = 0, number = 0;
        std::string text;
        while (info >> level >> number >> text)
            headingPages_.push_back(number - 1);
        ASSERT_EQ(headingPages_.size(), size_t(CHAPTERS));
        r_ = std::make_unique<Reader>(server(), home_.dir);
        ASSERT_TRUE(r_->start({path_}));
        w_ = r_->waitTitle("chapters.txt [UTF-8]");
        ASSERT_NE(w_, 0u) << r_->stderrText();
    }
    void TearDown() override
    {
        if (!r_ || !w_)
            return;
        r_->close(w_);
        EXPECT_EQ(r_->wait(), 0) << r_->stderrText();
    }
    const e2e::Image &page(int index)
    {
        auto it = pages_.find(index);
        if (it == pages_.end())
            it = pages_.emplace(index, renderedPage(home_.dir, path_, index + 1)).first;
        return it->second;
    }
    // Opens the dialog by its key, enters the number and waits for the page.
    void enter(KeySym key, const char *title, const std::string &number)
    {
        Reader &r = *r_;
        r.focus(w_);
        r.tap(key);
        XWin dlg = r.waitTitle(title);
        ASSERT_NE(dlg, 0u) << r.stderrText();
        r.focus(dlg);
        r.tap(XK_a, {XK_Control_L});
        typeText(r, number);
        r.tap(XK_Return);
        ASSERT_TRUE(windowGone(r, title));
    }

    TempHome home_;
    std::string path_;
    int pageCount_ = 0;
    std::vector<int> headingPages_;
    std::map<int, e2e::Image> pages_;
    std::unique_ptr<Reader> r_;
    XWin w_ = 0;
};

struct GotoStep {
    KeySym key;
    const char *title;
    const char *number;
    int page;         // the page index shown after it; -1 the last page
    int heading = -1; // or the page of this heading
};

void PrintTo(const GotoStep &s, std::ostream *os) { *os << s.title << " " << s.number; }

static_assert(4 * CHAPTER_LINES == 84);

// Each step starts from the page the one before it left.
const GotoStep GOTO_STEPS[] = {
    {XK_p, "ページ番号", "3", 2},
    // The fifth chapter's heading, text line 84; lines are shown from 1.
    {XK_l, "行番号", "85", 0, 4},
    {XK_p, "ページ番号", "1", 0},
    // Past the last page the field keeps the number at the page count.
    {XK_p, "ページ番号", "9999", -1},
    {XK_p, "ページ番号", "2", 1},
    // A line past the end of the book shows the last page.
    {XK_l, "行番号", "99999", -1},
    {XK_l, "行番号", "1", 0},
};

TEST_F(GotoRun, PageAndLineNumbersShowTheirPages)
{
    ASSERT_GT(page(0).w, 0);
    for (int i = 1; i < pageCount_; i++)
        ASSERT_NE(page(i), page(i - 1)) << i;
    ASSERT_TRUE(showsPage(*r_, w_, page(0)));
    for (const GotoStep &s : GOTO_STEPS) {
        SCOPED_TRACE(testing::PrintToString(s));
        enter(s.key, s.title, s.number);
        const int want = s.heading >= 0 ? headingPages_[size_t(s.heading)] : s.page < 0 ? pageCount_ - 1 : s.page;
        EXPECT_TRUE(showsPage(*r_, w_, page(want))) << "page " << want;
    }
}

// Escape leaves the dialog and the page as they were.
TEST_F(GotoRun, CancelKeepsThePage)
{
    enter(XK_p, "ページ番号", "4");
    ASSERT_TRUE(showsPage(*r_, w_, page(3)));
    Reader &r = *r_;
    r.focus(w_);
    r.tap(XK_p);
    XWin dlg = r.waitTitle("ページ番号");
    ASSERT_NE(dlg, 0u);
    r.focus(dlg);
    typeText(r, "6");
    r.tap(XK_Escape);
    ASSERT_TRUE(windowGone(r, "ページ番号"));
    ASSERT_TRUE(r.settled(w_));
    EXPECT_TRUE(showsPage(r, w_, page(3)));
}

// The program started without a book.
class OpenRun : public testing::Test {
protected:
    void SetUp() override
    {
        NEED_XVFB();
        r_ = std::make_unique<Reader>(server(), home_.dir);
        ASSERT_TRUE(r_->start({}));
        w_ = r_->waitTitle("yomite");
        ASSERT_NE(w_, 0u) << r_->stderrText();
    }
    // Ctrl+O, the encoding row moved down steps entries from "自動", the
    // path typed into the path field and Return.
    void open(const std::string &path, int steps)
    {
        Reader &r = *r_;
        r.focus(w_);
        r.tap(XK_o, {XK_Control_L});
        XWin dlg = r.waitTitle("ファイルを開く");
        ASSERT_NE(dlg, 0u) << r_->stderrText();
        r.focus(dlg);
        // The file list has the focus; after it come the filter and the
        // encoding row, then the two buttons and the path field.
        r.tap(XK_Tab);
        r.tap(XK_Tab);
        for (int i = 0; i < steps; i++)
            r.tap(XK_Down);
        for (int i = 0; i < 3; i++)
            r.tap(XK_Tab);
        typeText(r, path);
        r.tap(XK_Return);
        ASSERT_TRUE(windowGone(r, "ファイルを開く"));
    }
    std::string conf() { return e2e::readFile(home_.config("main.conf")); }

    TempHome home_;
    std::unique_ptr<Reader> r_;
    XWin w_ = 0;
};

// The corpus book by its full path, detected as Shift-JIS; the directory is
// remembered for the next open.
TEST_F(OpenRun, TypedPathOpensTheBook)
{
    const std::string dir = std::string(YOMITE_SOURCE_DIR) + "/../shared/corpus";
    const std::string name = "000020-46404_ruby_29010.txt";
    std::error_code ec;
    if (!std::filesystem::exists(dir + "/" + name, ec))
        GTEST_SKIP() << "the corpus is not at " << dir;
    const std::string canonical = std::filesystem::canonical(dir, ec).string();
    open(canonical + "/" + name, 0);
    EXPECT_NE(r_->waitTitle(name + " [Shift-JIS]"), 0u) << r_->stderrText();
    r_->close(w_);
    EXPECT_EQ(r_->wait(), 0) << r_->stderrText();
    EXPECT_NE(conf().find("\nopendir=" + canonical + "\n"), std::string::npos) << conf();
}

// A UTF-8 book forced as Shift-JIS does not convert: the message comes and
// nothing opens; chosen as UTF-8 it opens.
TEST_F(OpenRun, ChosenEncodingIsUsed)
{
    const std::string path = home_.dir + "/books/u8.txt";
    e2e::writeFile(path, "吾輩は猫である。名前はまだ無い。\nどこで生れたかとんと見当がつかぬ。\n");
    open(path, 1); // Shift-JIS
    XWin err = r_->waitTitle("error");
    ASSERT_NE(err, 0u) << r_->stderrText();
    r_->focus(err);
    r_->tap(XK_o);
    ASSERT_TRUE(windowGone(*r_, "error"));
    EXPECT_EQ(r_->title(w_), "yomite");
    // The dialog starts in the book's directory now, with "自動" chosen.
    open("u8.txt", 3); // UTF-8
    EXPECT_NE(r_->waitTitle("u8.txt [UTF-8]"), 0u) << r_->stderrText();
    r_->close(w_);
    EXPECT_EQ(r_->wait(), 0) << r_->stderrText();
    EXPECT_NE(conf().find("\tUTF-8\t"), std::string::npos) << conf();
}

} // namespace
