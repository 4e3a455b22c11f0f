// The style dialog on Xvfb, driven through XTest: values typed beyond their
// ranges, names refused with a message, the characters page's checks, a
// background image that cannot be read, the digit run, heading size, dash
// and gothic face fields, and what OK and Cancel leave in styles.conf and in
// the current style.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "reader/core/style.h"
#include "reader/ui/style_dialog.h"
#include "reader/ui/style_pages.h"
#include "reader/ui/style_rows.h"
#include "tests/dialogs/dialog_driver.h"
#include "toolkit/dialogs/font_button.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/tab_bar.h"
#include "toolkit/widgets/tool_bar.h"

namespace {

// Runs the modal style dialog against a temporary settings directory and plays input into it from
// a script. A test queues its steps with script(), then calls run(), which returns once the script
// has closed the dialog, and then checks the result bits, styles.conf and current_. A step gets
// the window and returns true when done; false holds the script there until a later try succeeds,
// which is how steps wait for controls, pages and boxes. The script begins with start(), because
// dialog_ is what later steps use to tell the style dialog from the boxes over it.
class StyleDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The base SetUp may skip the test, but that only returns from the base function, so it
        // has to be asked here. dir_ then stays empty, which tells TearDown that there is no
        // directory to remove.
        if (IsSkipped())
            return;
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/yomite-style-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        styleInitDefault(&current_, "default");
    }
    void TearDown() override
    {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
        DialogTest::TearDown();
    }

    // Returns a mask of STYLE_DIALOG_ bits, 0 when the caller has nothing to update. The script
    // must be queued before the call, since nothing else closes the dialog.
    int run() { return runStyleDialog(owner_, dir_.c_str(), &current_, nullptr); }
    // Reads the file afresh on each call. A missing file gives an empty string, so a search in it
    // finds nothing instead of failing.
    std::string conf() const
    {
        std::ifstream f(dir_ + "/styles.conf");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Matches a whole line: the line breaks on both sides keep "lines=3" from matching "lines=30"
    // or a key that merely ends in "lines". The very first line of the file has no break before it
    // and is not found this way.
    bool has(const std::string &line) const { return conf().find("\n" + line + "\n") != std::string::npos; }

    // Step builders over the style dialog, remembered by the first step.
    DialogStep start() { return DialogDriver::remember(&dialog_); }
    DialogStep tab(int index)
    {
        // The index is captured by value because the step runs long after tab() has returned. A
        // bar without a width has not been laid out yet, so its tab positions cannot be used and
        // the step waits. A tab at 60 that is 40 wide is clicked at 80.
        return [this, index](Window *d) {
            auto *bar = widget_as<TabBar>(widget_find_by_id(d, STYLE_DIALOG_TABS));
            if (!bar || !bar->width)
                return false;
            const Tab &t = bar->tabs[size_t(index)];
            driver_.click_at(d, bar, t.pos + t.width / 2, bar->height / 2);
            return true;
        };
    }
    DialogStep tool(int id)
    {
        return [this, id](Window *d) {
            auto *bar = widget_as<ToolBar>(widget_find_by_id(d, STYLE_DIALOG_TOOL_BAR));
            if (!bar || !bar->width)
                return false;
            for (const ToolItem &item : bar->items)
                if (item.id == id)
                    driver_.click_at(d, bar, item.x + item.width / 2, item.y + item.height / 2);
            return true;
        };
    }
    // Waits for the control and shows whether it is there.
    static DialogStep shown(int id)
    {
        return [id](Window *d) { return widget_find_by_id(d, id) != nullptr; };
    }
    // A click on the text of a field (not on its unit or spin buttons).
    DialogStep clickText(int id)
    {
        return [this, id](Window *d) {
            auto *e = widget_as<LineEdit>(widget_find_by_id(d, id));
            if (!e || !e->width)
                return false;
            driver_.click_at(d, e, line_edit_text_left(e) + 2, e->height / 2);
            return true;
        };
    }
    // Replaces the field's old text: the click gives it the focus, Ctrl+A and BackSpace empty it,
    // then the text is typed. Waiting for the control first lets this follow directly after a
    // change of page. An empty text leaves the field empty.
    std::vector<DialogStep> typeInto(int id, const std::string &text)
    {
        return {shown(id), clickText(id), driver_.key(XK_a, {XK_Control_L}), driver_.key(XK_BackSpace),
                driver_.type(text)};
    }
    // Answers the text input dialog over the style dialog with text.
    std::vector<DialogStep> answer(const std::string &text)
    {
        // The callback does nothing because the box needs no preparation: the text is typed with
        // the keyboard and Return accepts it.
        return {DialogDriver::over(&dialog_, [](Window *) {}), driver_.type(text), driver_.key(XK_Return)};
    }
    std::string titleOf(Window *d) { return x_->prop8(d->backend->xwin, "_NET_WM_NAME"); }
    // Waits for the error box, counts it and closes it.
    std::vector<DialogStep> errorBox()
    {
        // The title is compared before counting, so a step that is tried several times while the
        // box is still opening adds just one to errors_.
        return {[this](Window *d) {
                    if (titleOf(d) != "error")
                        return false;
                    errors_++;
                    return true;
                },
                driver_.key(XK_Return)};
    }
    // Clicks on the list's row, which focuses the list and selects the row.
    DialogStep row(int index)
    {
        return [this, index](Window *d) {
            auto *list = widget_as<ListView>(widget_find_by_id(d, STYLE_DIALOG_LIST));
            if (!list || !list->rows || !list->rows->width)
                return false;
            // The click goes to the inner rows widget, in the middle of the row's height: with
            // rows 20 high, 10 below the row's top edge.
            driver_.click_at(d, list->rows, 8, list_view_row_y(list, index) + list->rowHeight / 2);
            return true;
        };
    }
    // Holds the script until the field has both this text and this enabled state. A field that
    // never gets there leaves the script unfinished, so the failure shows up at script_done().
    static DialogStep fieldIs(int id, const std::string &text, bool enabled)
    {
        return [id, text, enabled](Window *d) {
            auto *e = widget_as<LineEdit>(widget_find_by_id(d, id));
            return e && line_edit_text(e) == text && widget_is_enabled(e) == enabled;
        };
    }
    // Puts the groups of steps one after another, so that single steps in braces can be mixed with
    // builders such as typeInto() that return several.
    static std::vector<DialogStep> join(std::vector<std::vector<DialogStep>> parts)
    {
        std::vector<DialogStep> all;
        for (auto &p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    std::string dir_;
    Style current_;
    // Set by start(). A test that runs the dialog twice needs start() in both scripts, because the
    // second dialog is another window.
    Window *dialog_ = nullptr;
    // Error boxes seen so far in this test, added up over all its runs.
    int errors_ = 0;
};

TEST_F(StyleDialogTest, ValuesTypedBeyondTheirRangesAreKeptInsideThem)
{
    // 99999999999 is more than a 32-bit integer holds, so the character count must end at its
    // limit of 200 without wrapping round. The "x" has no digits at all, and the line count still
    // comes out as a usable 3.
    script(join({{start()},
                 typeInto(STYLE_CHARS_FIELD, "99999999999"),
                 typeInto(1003, "-5000"),

                 typeInto(STYLE_LINES_FIELD, "x"),

                 typeInto(1005, "4000"),
                 {tab(STYLE_PAGE_SCREEN)},
                 typeInto(1101, "100000"),
                 {driver_.click(DIALOG_ID_OK)}}));
    const int result = run();
    ASSERT_TRUE(script_done());
    // Compared for equality, so the list bit must be absent: values changed, but no style was
    // added, renamed or moved.
    EXPECT_EQ(result, STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT);
    for (const char *line : {"chars=200", "charspace=-200", "lines=3", "linespace=1000", "mgleft=1000"})
        EXPECT_TRUE(has(line)) << line << " in\n" << conf();
    // OK has to update the caller's style with the limited values too, not just the file.
    EXPECT_EQ(current_.chars, 200);
    EXPECT_EQ(current_.lines, 3);
}

TEST_F(StyleDialogTest, NamesAreRefusedWithAMessageAndCancelWritesNothing)
{
    // "default" is refused because a style already has that name, "a]" because of its bracket.
    // After each box the script goes back to the style dialog and presses Add again, so a refusal
    // must leave the dialog usable.
    script(join({{start(), tool(STYLE_DIALOG_ADD)},
                 answer("default"),
                 errorBox(),
                 {DialogDriver::back_to(&dialog_), tool(STYLE_DIALOG_ADD)},
                 answer("a]"),
                 errorBox(),
                 {DialogDriver::back_to(&dialog_), tool(STYLE_DIALOG_ADD)},
                 answer("night"),
                 {DialogDriver::back_to(&dialog_), DialogDriver::until([](Window *d) {
                      auto *list = widget_as<ListView>(widget_find_by_id(d, STYLE_DIALOG_LIST));
                      // Two rows are default and night, so neither refused name got in. Waiting
                      // for them also makes sure that night was really added before Escape throws
                      // it away.
                      return list && list_view_get_count(list) == 2;
                  }),
                  driver_.key(XK_Escape)}}));
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(script_done());
    EXPECT_EQ(errors_, 2);
    // The directory starts out empty, so a file here could only have been written by the cancelled
    // dialog.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/styles.conf"));
    EXPECT_EQ(current_.name, "default");
}

TEST_F(StyleDialogTest, AddRenameCopyMoveAndDeleteThroughTheToolBarAndTheListKeys)
{
    // The 40 characters are typed before Copy, so night and its copy both have them. After Up the
    // copy is row 1; clicking that row gives the list the focus, without which F2, Home and Delete
    // would not reach it. Home then selects default for Delete.
    script(join({{start(), tool(STYLE_DIALOG_ADD)},
                 answer("night"),
                 {DialogDriver::back_to(&dialog_)},
                 typeInto(STYLE_CHARS_FIELD, "40"),
                 {tool(STYLE_DIALOG_COPY), tool(STYLE_DIALOG_UP), row(1), driver_.key(XK_F2),
                  DialogDriver::over(&dialog_, [](Window *) {}), driver_.key(XK_End), driver_.type("-2"),
                  driver_.key(XK_Return)},
                 {DialogDriver::back_to(&dialog_), driver_.key(XK_Home), driver_.key(XK_Delete),
                  driver_.click(DIALOG_ID_OK)}}));
    const int result = run();
    ASSERT_TRUE(script_done());
    // default, night, night-copy -> default, night-copy, night -> the copy
    // renamed "night-copy-2", "default" deleted; the copy is selected.
    EXPECT_TRUE(result & STYLE_DIALOG_LIST_CHANGED);
    EXPECT_TRUE(has("num=2")) << conf();
    // The searched text runs over several lines, so it fixes the group's number and the order of
    // its keys as well as the values.
    EXPECT_NE(conf().find("[0]\nname=night-copy-2\npages=1\nchars=40\n"), std::string::npos) << conf();
    EXPECT_NE(conf().find("[1]\nname=night\npages=1\nchars=40\n"), std::string::npos) << conf();
    EXPECT_EQ(current_.name, "night-copy-2");
    EXPECT_EQ(current_.chars, 40);
}

TEST_F(StyleDialogTest, EveryPageFitsInTheDialog)
{
    // The dialog is sized for the first page; a wider page makes it grow.
    const auto fits = [](Window *d) {
        // The size hints are computed again first, as they may still be those of the page before.
        // While the window is too small the step returns false, which gives it time to grow. The
        // shown() step ahead of it makes sure that the new page is the one measured.
        app_recalc_hints();
        return d->width >= d->hintWidth && d->height >= d->hintHeight;
    };
    script({start(), shown(STYLE_CHARS_FIELD), fits, tab(STYLE_PAGE_CHARACTERS), shown(STYLE_SET_CHECK_FIRST), fits,
            tab(STYLE_PAGE_FONTS), shown(STYLE_MAIN_FONT), fits, tab(STYLE_PAGE_SCREEN), shown(STYLE_BACKGROUND_COLOUR),
            fits, driver_.click(DIALOG_ID_CANCEL)});
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(script_done());
}

TEST_F(StyleDialogTest, AnUncheckedSetShowsTheBuiltInOneAndIsSavedAsTheDefault)
{
    // Taken from the program instead of being written out, so the test keeps working when the
    // built-in set changes.
    const std::string builtIn = styleDefaultSetText(STYLE_NOHEAD);
    script(join({{start(), tab(STYLE_PAGE_CHARACTERS), shown(STYLE_SET_CHECK_FIRST),
                  fieldIs(STYLE_SET_FIELD_FIRST, builtIn, false), driver_.click(STYLE_SET_CHECK_FIRST),
                  fieldIs(STYLE_SET_FIELD_FIRST, builtIn, true)},
                 typeInto(STYLE_SET_FIELD_FIRST, "abc"),
                 {driver_.click(STYLE_SET_CHECK_FIRST), fieldIs(STYLE_SET_FIELD_FIRST, builtIn, false),
                  driver_.click(STYLE_SET_CHECK_FIRST + 1)},
                 typeInto(STYLE_SET_FIELD_FIRST + 1, "xy"),
                 {driver_.click(STYLE_SET_CHECK_FIRST + 3)},
                 typeInto(STYLE_SET_FIELD_FIRST + 3, ""),
                 {[](Window *d) {
                      // A line break pasted into a field stays out of the file.
                      line_edit_set_text(widget_as<LineEdit>(widget_find_by_id(d, STYLE_REPLACE_FIELD)), "a\nb\r\n[0]");
                      return true;
                  },
                  tab(STYLE_PAGE_BASIC), shown(STYLE_CHARS_FIELD), driver_.click(DIALOG_ID_OK)}}));
    // The script went back to the basic page before OK, so these results also show that edits
    // outlive the page they were made on.
    const int result = run();
    ASSERT_TRUE(script_done());
    EXPECT_EQ(result, STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT);
    // "abc" was typed while the set was checked; unchecking it again drops that text, and a set
    // left at its default has no line at all.
    EXPECT_EQ(conf().find("nohead="), std::string::npos) << conf();
    EXPECT_TRUE(has("nobottom=xy")) << conf();
    // A checked set with an empty field is written as an empty value. That differs from a missing
    // line: it means no characters, where a missing line means the built-in ones.
    EXPECT_TRUE(has("nosep=")) << conf();
    // "a\nb\r\n[0]" loses its three break characters and becomes "ab[0]". Had they stayed, "[0]"
    // would stand on its own line and read as the start of a group.
    EXPECT_TRUE(has("replace=ab[0]")) << conf();
    EXPECT_EQ(current_.nohead.state, StyleSet::DEFAULT);
    EXPECT_EQ(current_.nosep.state, StyleSet::NONE);
}

TEST_F(StyleDialogTest, ABackgroundThatIsNoImageIsToldAndTheStyleKept)
{
    // The name ends like an image but the content is plain text, so the file exists and can be
    // opened yet cannot be decoded.
    const std::string notImage = dir_ + "/notes.png";
    std::ofstream(notImage) << "not a picture";
    // The colour alone asks for a redraw; the file is checked on OK.
    script(join({{start(), tab(STYLE_PAGE_SCREEN), shown(STYLE_BACKGROUND_COLOUR),
                  [](Window *d) {
                      colour_button_set(widget_as<ColourButton>(widget_find_by_id(d, STYLE_BACKGROUND_COLOUR)),
                                        0x202020);
                      return true;
                  },
                  driver_.click(DIALOG_ID_OK)}}));
    EXPECT_EQ(run(), STYLE_DIALOG_REDRAW);
    ASSERT_TRUE(script_done());
    EXPECT_TRUE(has("colbkgnd=202020")) << conf();

    // The second run starts from the style and the file that the first one left, which is why the
    // colour is checked again below.
    script(join({{start(), tab(STYLE_PAGE_SCREEN)},
                 typeInto(STYLE_BACKGROUND_FILE, notImage),
                 {driver_.click(DIALOG_ID_OK)},
                 errorBox()}));
    // The error box does not undo OK: the dialog still ends with a redraw, and the path is saved.
    EXPECT_EQ(run(), STYLE_DIALOG_REDRAW);
    ASSERT_TRUE(script_done());
    EXPECT_EQ(errors_, 1);
    EXPECT_TRUE(has("bkgndfile=" + notImage)) << conf();
    EXPECT_TRUE(has("colbkgnd=202020")) << conf();
    EXPECT_EQ(current_.bkgndfile, notImage);
    // The path is kept although nothing was loaded, so a style can name a background file and have
    // no image.
    EXPECT_EQ(current_.bkgndImage, nullptr);
}

TEST_F(StyleDialogTest, SelectingAnotherRowKeepsTheEditsOfTheFirst)
{
    // Writes a file with two styles, default and b, before the dialog opens, so the list has a
    // second row to select.
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), nullptr);
    styleRowsAdd(&rows, "b");
    ASSERT_TRUE(styleRowsSave(&rows, dir_.c_str()));
    // The 16 goes into default, the current style. The click on row 0 only moves the focus to the
    // list, so that End and Home change the selection: b must show its own 15, default its edited
    // 16. The last End leaves b selected for OK.
    script(join({{start()},
                 typeInto(STYLE_LINES_FIELD, "16"),
                 {row(0), driver_.key(XK_End), fieldIs(STYLE_LINES_FIELD, "15", true), driver_.key(XK_Home),
                  fieldIs(STYLE_LINES_FIELD, "16", true), driver_.key(XK_End), fieldIs(STYLE_LINES_FIELD, "15", true),
                  driver_.click(DIALOG_ID_OK)}}));
    EXPECT_EQ(run(), 0); // b has the current style's settings
    ASSERT_TRUE(script_done());
    EXPECT_EQ(current_.name, "b");
    // default was not selected when OK was pressed, and its edit is saved all the same.
    EXPECT_NE(conf().find("[0]\nname=default\npages=1\nchars=32\nlines=16\n"), std::string::npos) << conf();
}

TEST_F(StyleDialogTest, OneFaceForAllFontsKeepsTheirSizes)
{
    script({start(), tab(STYLE_PAGE_FONTS), shown(STYLE_MAIN_FONT),
            [](Window *d) {
                font_button_set_text(widget_as<FontButton>(widget_find_by_id(d, STYLE_MAIN_FONT)),
                                     "family=IPAexMincho;size=20");
                return true;
            },
            driver_.click(STYLE_UNIFY_FONTS), driver_.click(DIALOG_ID_OK)});
    EXPECT_EQ(run(), STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT);
    ASSERT_TRUE(script_done());
    // The search text stops after the family, so this loop checks the face alone; the sizes follow
    // below.
    for (const char *key : {"fontmain", "fontruby", "fontbold", "fontinfo"})
        EXPECT_NE(conf().find(std::string("\n") + key + "=family=IPAexMincho;"), std::string::npos) << key << conf();
    // The text font was set to size 20, yet ruby stays at 7 and the info font at 9: just the face
    // is passed on.
    EXPECT_NE(conf().find("\nfontruby=family=IPAexMincho;size=7"), std::string::npos) << conf();
    EXPECT_NE(conf().find("\nfontinfo=family=IPAexMincho;size=9"), std::string::npos) << conf();
}

// The digit run, larger headings, dashes and gothic face fields: what the
// file holds is shown and written back unchanged.
TEST_F(StyleDialogTest, DigitsHeadingsDashesAndGothicFaceRoundTripThroughStylesConf)
{
    // Written with the closing semicolon that the font text has when it is read back, so that
    // plain string comparison works in the steps and on the file.
    const char *gothic = "family=IPAexGothic;size=14;";
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), nullptr);
    Style *saved = styleRowsSelected(&rows);
    saved->tcydigits = 1;
    saved->largeheadings = 0;
    styleSetFromText(&saved->dashes, "-=");
    saved->fontgothic = gothic;
    ASSERT_TRUE(styleRowsSave(&rows, dir_.c_str()));
    // The caller's style is made equal to the saved one, so that OK finds no difference and run()
    // can be expected to return 0.
    styleCopy(&current_, saved);
    script(
        {start(), shown(STYLE_TCY_DIGITS_FIELD), fieldIs(STYLE_TCY_DIGITS_FIELD, "1", true),
         [](Window *d) {
             return !check_is_checked(widget_as<CheckButton>(widget_find_by_id(d, STYLE_LARGE_HEADINGS_CHECK)));
         },
         tab(STYLE_PAGE_FONTS), shown(STYLE_GOTHIC_FONT),
         [gothic](Window *d) {
             StrHolder shown;
             font_button_get_text(widget_as<FontButton>(widget_find_by_id(d, STYLE_GOTHIC_FONT)), shown.get());
             return std::string(shown.s.c_str()) == gothic;
         },
         tab(STYLE_PAGE_CHARACTERS), shown(STYLE_DASHES_CHECK), fieldIs(STYLE_DASHES_FIELD, "-=", true),
         [](Window *d) { return check_is_checked(widget_as<CheckButton>(widget_find_by_id(d, STYLE_DASHES_CHECK))); },
         driver_.click(DIALOG_ID_OK)});
    EXPECT_EQ(run(), 0);
    ASSERT_TRUE(script_done());
    // In "dashes=-=" the value itself holds an equals sign, so the line must be split at the first
    // one to give back "-=".
    for (const std::string &line :
         std::vector<std::string> {"tcydigits=1", "largeheadings=0", "dashes=-=", std::string("fontgothic=") + gothic})
        EXPECT_TRUE(has(line)) << line << " in\n" << conf();
    EXPECT_EQ(current_.fontgothic, gothic);
}

// A change of each of them lays the book out again; a digit run typed
// beyond its range is kept inside it.
TEST_F(StyleDialogTest, DigitsHeadingsDashesAndGothicFaceEachAskForANewLayout)
{
    const std::string builtInDashes = styleDefaultSetText(STYLE_DASHES);
    // One change to one setting: the steps between opening the dialog and OK, the line then
    // expected in the file, and a check of the caller's style.
    struct Case {
        const char *name;
        std::vector<DialogStep> steps;
        std::string line;
        std::function<bool(const Style &)> applied;
    };
    // The digits case types 9 and expects 3, the upper end of the range. The gothic case sets a
    // text without a closing semicolon and expects one in the file and in the style.
    const Case cases[] = {
        {"digits", typeInto(STYLE_TCY_DIGITS_FIELD, "9"), "tcydigits=3",
         [](const Style &s) { return s.tcydigits == 3; }},
        {"headings",
         {shown(STYLE_LARGE_HEADINGS_CHECK), driver_.click(STYLE_LARGE_HEADINGS_CHECK)},
         "largeheadings=0",
         [](const Style &s) { return s.largeheadings == 0; }},
        {"dashes",
         join(
             {{tab(STYLE_PAGE_CHARACTERS), shown(STYLE_DASHES_CHECK), fieldIs(STYLE_DASHES_FIELD, builtInDashes, false),
               driver_.click(STYLE_DASHES_CHECK), fieldIs(STYLE_DASHES_FIELD, builtInDashes, true)},
              typeInto(STYLE_DASHES_FIELD, "-")}),
         "dashes=-", [](const Style &s) { return s.dashes.chars == std::vector<uint32_t> {'-'}; }},
        {"gothic",
         {tab(STYLE_PAGE_FONTS), shown(STYLE_GOTHIC_FONT),
          [](Window *d) {
              font_button_set_text(widget_as<FontButton>(widget_find_by_id(d, STYLE_GOTHIC_FONT)),
                                   "family=IPAexGothic;size=14");
              return true;
          }},
         "fontgothic=family=IPAexGothic;size=14;",
         [](const Style &s) { return s.fontgothic == "family=IPAexGothic;size=14;"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from no file and a default style, otherwise the settings of the
        // case before would still be there. In the first pass there is no file yet, and remove()
        // simply returns false.
        std::filesystem::remove(dir_ + "/styles.conf");
        styleInitDefault(&current_, "default");
        std::vector<DialogStep> steps = join({{start()}, c.steps, {driver_.click(DIALOG_ID_OK)}});
        script(std::move(steps));
        // Both bits must come from this single change, as nothing else differs from the defaults.
        EXPECT_EQ(run(), STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT);
        ASSERT_TRUE(script_done());
        EXPECT_TRUE(has(c.line)) << conf();
        EXPECT_TRUE(c.applied(current_));
    }
}

} // namespace
