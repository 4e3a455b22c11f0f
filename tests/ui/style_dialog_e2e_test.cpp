// The style dialog with the real yomite on Xvfb and a temporary HOME, used
// from the keyboard as a user would: a new style with two pages, 40
// characters, 16 lines, IPAex Mincho chosen in the font dialog and a dark
// background; OK saves it, the page shows what yomite-render draws with it;
// then it is renamed and deleted.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/reader_run.h"
#include "tests/ui/render_run.h"
#include "toolkit/base/str.h"
#include "toolkit/graphics/font_match.h"

namespace {

using e2e::Reader;
using e2e::TempHome;

constexpr const char *MINCHO = "IPAexMincho";

// The row of a family in the font dialog's list: "(default)" first, then
// the families in natural order.
int familyRow(const char *family)
{
    std::vector<std::string> names;
    font_list_families(
        [](const char *name, void *user) {
            static_cast<std::vector<std::string> *>(user)->push_back(name);
            return 0;
        },
        &names);
    FcFini(); // fontconfig keeps its configuration until then
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return str_compare_natural(a.c_str(), b.c_str()) < 0; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const auto it = std::find(names.begin(), names.end(), family);
    return it == names.end() ? -1 : int(it - names.begin()) + 1;
}

std::string shortLineBook()
{
    std::string book;
    for (int i = 1; i <= 200; i++)
        book += "これは" + std::to_string(i) + "行目の文です。\n";
    return book;
}

// The group of styles.conf that holds name=NAME, up to the next group.
std::string styleGroup(const TempHome &home, const std::string &name)
{
    const std::string conf = e2e::readFile(home.config("styles.conf"));
    const size_t at = conf.find("\nname=" + name + "\n");
    if (at == std::string::npos)
        return {};
    return conf.substr(at, conf.find("\n[", at + 1) - at) + "\n";
}

class StyleDialogRun : public testing::Test {
protected:
    void SetUp() override
    {
        NEED_XVFB();
        row_ = familyRow(MINCHO);
        if (row_ < 0)
            GTEST_SKIP() << MINCHO << " is not installed (Debian: fonts-ipaexfont-mincho)";
        book_ = home_.dir + "/books/lines.txt";
        e2e::writeFile(book_, shortLineBook());
        r_ = std::make_unique<Reader>(e2e::server(), home_.dir);
        ASSERT_TRUE(r_->start({book_}));
        main_ = r_->waitTitle("lines.txt [UTF-8]");
        ASSERT_NE(main_, 0u) << r_->stderrText();
    }
    void TearDown() override
    {
        if (r_ && main_) {
            EXPECT_EQ(r_->closeAndWait(main_), 0) << r_->stderrText();
        }
    }

    // Keys go out with only the pause that gives each its own server time
    // (a release and a press of one key at the same time read as
    // auto-repeat): the program reads them in order, and a page built on
    // one is there for the next.
    void key(KeySym k, std::vector<KeySym> mods = {})
    {
        r_->x().tap(k, std::move(mods));
        XSync(r_->x().d, False);
        usleep(3000);
    }
    void keys(std::vector<KeySym> list)
    {
        for (KeySym k : list)
            key(k);
    }
    void tabs(int n) { keys(std::vector<KeySym>(size_t(n), XK_Tab)); }
    // Turns the tab bar to the next page with k and waits until the dialog
    // shows it: the page is built from a notification that follows the
    // key, so keys sent before it is drawn could reach the old page.
    void turnPage(XWin dialog, KeySym k)
    {
        int width = 0, height = 0;
        r_->geometry(dialog, &width, &height);
        const e2e::Image before = r_->grab(dialog, 0, 0, width, height);
        key(k);
        EXPECT_TRUE(r_->waitImage(dialog, 0, 0, before, false, nullptr, 8000)) << "the page did not change";
    }
    void type(const std::string &text)
    {
        for (char c : text)
            key(c == '-' ? XK_minus : KeySym(static_cast<unsigned char>(c)));
    }
    // Replaces the text of the focused field.
    void retype(const std::string &text)
    {
        key(XK_a, {XK_Control_L});
        key(XK_BackSpace);
        type(text);
    }
    // Waits for a window of that title and gives it the keyboard.
    XWin enter(const std::string &title)
    {
        XWin w = r_->waitTitle(title);
        EXPECT_NE(w, 0u) << title << ": " << r_->stderrText();
        if (w)
            r_->focus(w);
        return w;
    }
    // Waits until the window of that title is gone, then gives the keyboard
    // back to next.
    bool leave(const std::string &title, XWin next)
    {
        const bool gone =
            e2e::waitFor([&] { return r_->findWindow([&](const std::string &t) { return t == title; }) == 0; });
        if (next)
            r_->focus(next);
        return gone;
    }
    XWin openDialog()
    {
        r_->focus(main_);
        r_->tap(XK_s);
        return enter("スタイル設定");
    }

    TempHome home_;
    std::string book_;
    std::unique_ptr<Reader> r_;
    XWin main_ = 0;
    int row_ = -1;
};

TEST_F(StyleDialogRun, ANewStyleIsMadeShownAsRenderedThenRenamedAndDeleted)
{
    // The list has the focus: Insert adds a style.
    XWin dialog = openDialog();
    ASSERT_NE(dialog, 0u);
    key(XK_Insert);
    ASSERT_NE(enter("スタイルの追加"), 0u);
    type("night");
    key(XK_Return);
    ASSERT_TRUE(leave("スタイルの追加", dialog));
    // Basic page: tab bar, single page, spread, characters, spacing, lines,
    // line spacing, three checks, then the fit check.
    tabs(3);
    key(XK_space);
    tabs(1);
    retype("40");
    tabs(2);
    retype("16");
    tabs(5);
    key(XK_space);
    // The remaining four checks, the digit run field, OK, Cancel and the
    // list lead to the tab bar; the fonts page's first control is the text
    // font's button.
    tabs(9);
    turnPage(dialog, XK_Right);
    turnPage(dialog, XK_Right);
    tabs(1);
    key(XK_space);
    XWin fonts = enter("フォントの選択");
    ASSERT_NE(fonts, 0u);
    tabs(1); // past the font file check to the families
    key(XK_Home);
    for (int i = 0; i < row_; i++)
        key(XK_Down);
    // A smaller size after the styles and the italic check, so that the
    // spread fits the screen.
    tabs(3);
    retype("10");
    key(XK_Return);
    ASSERT_TRUE(leave("フォントの選択", dialog));
    // Back to the tab bar past the fonts page's controls, OK, Cancel and the
    // list; the screen page's background colour after four margins and the
    // spread's gap.
    tabs(14);
    turnPage(dialog, XK_Left);
    tabs(6);
    key(XK_space);
    ASSERT_NE(enter("色の選択"), 0u);
    tabs(5); // the value field after the hue and saturation rows
    retype("15");
    key(XK_Return);
    ASSERT_TRUE(leave("色の選択", dialog));
    tabs(5); // past the image field, its button and the two radios to OK
    key(XK_space);
    ASSERT_TRUE(leave("スタイル設定", main_));

    const std::string night = styleGroup(home_, "night");
    for (const char *line : {"\npages=2\n", "\nchars=40\n", "\nlines=16\n", "\nfit=0\n"})
        EXPECT_NE(night.find(line), std::string::npos) << line << " in" << night;
    EXPECT_NE(night.find("\nfontmain=family=IPAexMincho;"), std::string::npos) << night;
    EXPECT_NE(night.find(";size=10;"), std::string::npos) << night;
    const size_t colour = night.find("\ncolbkgnd=");
    ASSERT_NE(colour, std::string::npos) << night;
    const uint32_t background = uint32_t(std::stoul(night.substr(colour + 10), nullptr, 16));
    EXPECT_LT(background & 0xFF, 0x40u) << std::hex << background;
    EXPECT_LT(background >> 16, 0x40u) << std::hex << background;
    const e2e::Image spread = e2e::renderedPage(home_.dir, book_, 1, "--style night");
    ASSERT_GT(spread.w, 0);
    EXPECT_TRUE(e2e::showsPage(*r_, main_, spread)) << "the window shows another page than yomite-render";

    // F2 renames the selected style, the current one; Return is OK.
    dialog = openDialog();
    ASSERT_NE(dialog, 0u);
    key(XK_F2);
    ASSERT_NE(enter("名前の変更"), 0u);
    key(XK_End);
    type("-2");
    key(XK_Return);
    ASSERT_TRUE(leave("名前の変更", dialog));
    key(XK_Return);
    ASSERT_TRUE(leave("スタイル設定", main_));
    EXPECT_EQ(styleGroup(home_, "night"), "");
    EXPECT_NE(styleGroup(home_, "night-2"), "");

    // Delete removes it; default, in its place, becomes the current style.
    dialog = openDialog();
    ASSERT_NE(dialog, 0u);
    key(XK_Delete);
    key(XK_Return);
    ASSERT_TRUE(leave("スタイル設定", main_));
    EXPECT_EQ(styleGroup(home_, "night-2"), "");
    const std::string conf = e2e::readFile(home_.config("styles.conf"));
    EXPECT_NE(conf.find("num=1\n[0]\nname=default\n"), std::string::npos) << conf;
}

} // namespace
