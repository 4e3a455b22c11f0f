// The file dialog on a real temporary tree: choosing by keyboard and by
// double click, sorting by a header click, typing a path, the save
// dialog's extension and overwrite question, names refused, a directory
// that vanishes while shown, and Escape and the close button cancelling.
#include <gtest/gtest.h>

#include "tests/dialogs/dialog_driver.h"
#include "tests/dialogs/temp_tree.h"
#include "toolkit/backend/app.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/dialogs/file_select_field.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"

namespace {

// Null when the dialog has no such list; the helpers below check for that.
ListView *list_of(Window *d) { return widget_as<ListView>(widget_find_by_id(d, FILE_DIALOG_LIST)); }

// The first column of the rows in the order shown. Without a list the result is empty, so a
// waiting step simply tries again.
std::vector<std::string> names_shown(Window *d)
{
    std::vector<std::string> out;
    ListView *v = list_of(d);
    for (int i = 0; v && i < list_view_get_count(v); i++)
        out.push_back(std::string(list_item_column(v->list.at(i), 0)));
    return out;
}

std::string focus_name(Window *d)
{
    ListView *v = list_of(d);
    const ListItem *it = v ? list_view_get_focus(v) : nullptr;
    return it ? std::string(list_item_column(it, 0)) : "<none>";
}

// Walks the widget tree from the dialog itself and stops at the first label. For the message
// dialogs in these tests that label holds the message.
std::string label_text(Window *d)
{
    for (Widget *c = d; c; c = widget_next_in(c, d))
        if (Label *l = widget_as<Label>(c))
            return l->text.text;
    return "";
}

// Owns a Str for one test. The dialogs read it as the starting name and write the chosen path back
// to it, and the destructor frees it also when an ASSERT leaves the test early.
struct StrHolder {
    Str s {};
    explicit StrHolder(const std::string &t) { str_set(&s, t.c_str()); }
    ~StrHolder() { str_free(&s); }
    std::string text() const { return s.c_str(); }
};

class FileDialogTest : public DialogTest {
protected:
    // Builds the tree the tests share. Name order (big, with space, 日本語) differs from size order
    // (10, 1536, 5000), so a sort by the wrong column is noticed.
    void SetUp() override
    {
        DialogTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the code
        // below would go on with no application behind g_app.
        if (testing::Test::IsSkipped())
            return;
        // Dialog settings such as the sort column live in g_app and outlast a dialog, so the tests
        // start from the defaults.
        g_app->fileDialogState = FileDialogState {};
        tree.file("日本語の本.txt", 1536, 1000000000);
        tree.file("with space.txt", 10, 1100000000);
        tree.file("big.txt", 5000, 900000000);
        tree.file(".hidden.txt", 1);
        tree.dir("sub");
        tree.file("sub/inner.txt", 7);
    }
    // Down from the top until the focus row is name.
    DialogStep focus_row(std::string name)
    {
        return [this, name](Window *d) {
            // The focus is checked before a key is sent, and at most one Down goes out per tick.
            // The search goes downwards only, so scripts press Home first, or End when the wanted
            // row is the last.
            if (focus_name(d) == name)
                return true;
            x_->tap(XK_Down);
            return false;
        };
    }
    DialogStep shows(std::vector<std::string> names)
    {
        // Compares the whole list, order included, so an extra, missing or misplaced row keeps the
        // step waiting.
        return [names](Window *d) { return names_shown(d) == names; };
    }
    DialogStep path_is(std::string path)
    {
        return [path](Window *d) {
            auto *e = widget_as<LineEdit>(widget_find_by_id(d, FILE_DIALOG_PATH));
            return e && line_edit_text(e) == path;
        };
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it outlives the owner
    // window.
    TempTree tree;
};

// Label and pattern pairs separated by tabs. A filter index counts pairs, so index 1 is the text
// file pair with *.txt.
const char *TEXT_FILTER = "all files\t*\ttext file (*.txt)\t*.txt";

TEST_F(FileDialogTest, ChoosesAFileByKeyboard)
{
    StrHolder result("unchanged");
    // The Japanese name is reached by moving the focus, as the driver's type() sends ASCII only.
    script({shows({"..", "sub", "big.txt", "with space.txt", "日本語の本.txt"}), driver_.key(XK_Home),
            focus_row("日本語の本.txt"), driver_.key(XK_Return)});
    EXPECT_TRUE(file_dialog_open(owner_, TEXT_FILTER, 1, tree.root.c_str(), 0, &result.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(result.text(), tree.path("日本語の本.txt"));
}

TEST_F(FileDialogTest, SortsBySizeFromTheHeaderAndEntersDirectories)
{
    StrHolder result("");
    script({shows({"..", "sub", "big.txt", "with space.txt", "日本語の本.txt"}),
            [this](Window *d) {
                ListView *v = list_of(d);
                ColumnHeader *h = v->header;
                // The header may not be laid out on the first ticks; returning false tries again
                // on the next one.
                if (!h || !h->width)
                    return false;
                // The size column's middle.
                const int x = column_header_column_left(h, 1) + h->columns[1].width / 2;
                driver_.click_at(d, h, x, h->height / 2);
                return true;
            },
            shows({"..", "sub", "with space.txt", "日本語の本.txt", "big.txt"}), driver_.key(XK_Home), focus_row("sub"),
            driver_.key(XK_Right), path_is(tree.path("sub")), shows({"..", "inner.txt"}), driver_.key(XK_Left),
            path_is(tree.root), [](Window *d) { return focus_name(d) == "sub"; }, driver_.key(XK_Escape)});
    EXPECT_FALSE(file_dialog_open(owner_, "all\t*", 0, tree.root.c_str(), 0, &result.s));
    EXPECT_TRUE(script_done());
    // The sort column is remembered even though the dialog was cancelled.
    EXPECT_EQ(g_app->fileDialogState.sortType, 1);
    EXPECT_EQ(result.text(), "");
}

TEST_F(FileDialogTest, TypedPathIsListedAndADoubleClickChooses)
{
    StrHolder result("");
    // Return in the path field lists the typed directory and leaves the dialog open. Choosing is
    // left to the double click.
    script({path_is(tree.root), driver_.click(FILE_DIALOG_PATH), driver_.key(XK_a, {XK_Control_L}),
            driver_.type(tree.path("sub")), driver_.key(XK_Return), shows({"..", "inner.txt"}), [this](Window *d) {
                ListView *v = list_of(d);
                // Row 0 is "..", so row 1 is inner.txt. The 2 added puts the click inside the row
                // instead of on its edge.
                const int y = list_view_row_y(v, 1) + 2;
                if (y <= 0)
                    return false;
                driver_.click_at(d, v->rows, 20, y, true);
                return true;
            }});
    EXPECT_TRUE(file_dialog_open(owner_, "all\t*", 0, tree.root.c_str(), 0, &result.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(result.text(), tree.path("sub/inner.txt"));
}

TEST_F(FileDialogTest, SaveAddsTheExtensionAndKeepsAnUpperCaseOne)
{
    // "a" has no extension and gets one. "b.TXT" already has it in another case and must not
    // become "b.TXT.txt".
    for (const char *typed : {"a", "b.TXT"}) {
        StrHolder result("");
        // Starts at a value that is no valid index, so the 0 checked below must have been written
        // by the dialog.
        int filter = -1;
        // Typing starts without a click, so this also needs the name field to have the focus when
        // the dialog opens.
        script({driver_.type(typed), driver_.key(XK_Return)});
        EXPECT_TRUE(file_dialog_save(owner_, "txt (*.txt)\ttxt", 0, tree.root.c_str(), 0, &result.s, &filter));
        EXPECT_TRUE(script_done());
        EXPECT_EQ(result.text(), tree.path(std::string(typed) == "a" ? "a.txt" : "b.TXT"));
        EXPECT_EQ(filter, 0);
    }
}

TEST_F(FileDialogTest, SaveAsksBeforeOverwriting)
{
    // The starting name is that of an existing file, so Return alone brings up the question.
    StrHolder result("big.txt");
    std::string question;
    Window *save = nullptr;
    // save is passed by address because it is still null while the script is built; the first step
    // fills it in. over() then waits for a different top dialog, and back_to() for this one to
    // return. The question must come again after a No.
    script({DialogDriver::remember(&save), driver_.key(XK_Return),
            DialogDriver::over(&save, [&](Window *d) { question = label_text(d); }),
            driver_.key(XK_n), // No: the save dialog stays
            DialogDriver::back_to(&save), driver_.key(XK_Return), DialogDriver::over(&save, [](Window *) {}),
            driver_.key(XK_y)});
    EXPECT_TRUE(file_dialog_save(owner_, "txt\ttxt", 0, tree.root.c_str(), 0, &result.s, nullptr));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(result.text(), tree.path("big.txt"));
    EXPECT_EQ(question, "big.txt\n\nファイルがすでに存在しています。上書き保存しますか？");
}

TEST_F(FileDialogTest, SaveRefusesANameWithASlash)
{
    StrHolder result("x/y");
    Window *save = nullptr;
    std::string error;
    // The first Return submits the name, the second dismisses the message. The save dialog must
    // then be back on top, and Escape leaves the text as it was.
    script({DialogDriver::remember(&save), driver_.key(XK_Return),
            DialogDriver::over(&save, [&](Window *d) { error = label_text(d); }), driver_.key(XK_Return),
            DialogDriver::back_to(&save), driver_.key(XK_Escape)});
    EXPECT_FALSE(file_dialog_save(owner_, "all\t*", 0, tree.root.c_str(), 0, &result.s, nullptr));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(error, "ファイル名が正しくありません");
    EXPECT_EQ(result.text(), "x/y");
}

TEST_F(FileDialogTest, AVanishedDirectoryFallsBackToItsParent)
{
    StrHolder result("");
    Window *dialog = nullptr;
    std::string error;
    // The directory is removed only after the dialog has shown it. Return in the path field then
    // reads it again, which fails, and after the message the path must be the parent.
    script({path_is(tree.path("sub")), DialogDriver::remember(&dialog),
            [&](Window *) {
                std::filesystem::remove_all(tree.path("sub"));
                return true;
            },
            driver_.click(FILE_DIALOG_PATH), driver_.key(XK_Return),
            DialogDriver::over(&dialog, [&](Window *d) { error = label_text(d); }), driver_.key(XK_Return),
            path_is(tree.root), driver_.close()});
    EXPECT_FALSE(file_dialog_open(owner_, "all\t*", 0, tree.path("sub").c_str(), 0, &result.s));
    EXPECT_TRUE(script_done());
    // rfind with position 0 tests for a prefix. Whatever follows the path in the message is left
    // open.
    EXPECT_EQ(error.rfind("ディレクトリを読み込めません\n" + tree.path("sub"), 0), 0u) << error;
}

TEST_F(FileDialogTest, DirectoryDialogGivesTheSelectedOrCurrentDirectory)
{
    StrHolder result("");
    // With no row picked, Return gives the directory being shown. The list has directories only,
    // none of the files in the root.
    script({shows({"..", "sub"}), driver_.key(XK_Return)});
    EXPECT_TRUE(file_dialog_directory(owner_, tree.root.c_str(), &result.s));
    EXPECT_EQ(result.text(), tree.root);
    // End moves to "sub", the last row, so the same dialog now gives the selected directory and
    // not the current one.
    script({shows({"..", "sub"}), driver_.key(XK_End), focus_row("sub"), driver_.click(1)});
    EXPECT_TRUE(file_dialog_directory(owner_, tree.root.c_str(), &result.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(result.text(), tree.path("sub"));
}

TEST_F(FileDialogTest, MissingStartFallsBackToTheResultsDirectory)
{
    StrHolder result(tree.path("sub/inner.txt"));
    // The start directory does not exist, so the dialog opens in the directory of the path already
    // in result. Escape then leaves that path alone.
    script({path_is(tree.path("sub")), driver_.key(XK_Escape)});
    EXPECT_FALSE(file_dialog_open(owner_, "all\t*", 0, "/nonexistent/start", 0, &result.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(result.text(), tree.path("sub/inner.txt"));
}

} // namespace

namespace {

TEST_F(FileDialogTest, TheSelectFieldRunsTheDialogFromItsText)
{
    window_init_layout(owner_);
    FileSelectField *f = file_select_field(owner_, 40, "text\t*.txt", false);
    ASSERT_NE(f, nullptr);
    // The file named here does not exist, but its directory does, and that is where the dialog has
    // to start.
    line_edit_set_text(f->edit, tree.path("sub/nothing-yet.txt").c_str());
    window_show_sized(owner_, 300, 0);
    // The button that opens the dialog has the id after the field's own 40.
    Widget *more = widget_find_by_id(owner_, 41);
    ASSERT_TRUE(run_until(owner_, [&] { return (owner_->winState & WINDOW_MAPPED) && more->width > 0; }));
    script({path_is(tree.path("sub")), driver_.key(XK_End), focus_row("inner.txt"), driver_.key(XK_Return)});
    driver_.click_at(owner_, more, more->width / 2, more->height / 2);
    // The dialog opens and closes inside this wait: the click is only queued above, and the
    // owner's timer drives the script meanwhile.
    ASSERT_TRUE(run_until(
        owner_, [&] { return line_edit_text(f->edit) == tree.path("sub/inner.txt"); }, 20000));
    EXPECT_TRUE(script_done());
}

TEST_F(FileDialogTest, HiddenFilesFromTheMenuStayShownNextTime)
{
    StrHolder result("");
    const std::vector<std::string> plain {"..", "sub", "big.txt", "with space.txt", "日本語の本.txt"};
    const std::vector<std::string> all {"..", "sub", ".hidden.txt", "big.txt", "with space.txt", "日本語の本.txt"};
    // The step after the click waits for the menu, as keys sent earlier would go to the dialog.
    // The driver looks past popups for the top dialog, so the steps go on while the menu is open.
    // Down twice and Return takes its second entry.
    script({shows(plain), driver_.click(FILE_DIALOG_MENU), [](Window *) { return DialogDriver::popup_running(); },
            driver_.key(XK_Down), driver_.key(XK_Down), driver_.key(XK_Return), shows(all), driver_.key(XK_Escape)});
    EXPECT_FALSE(file_dialog_open(owner_, "all\t*", 0, tree.root.c_str(), 0, &result.s));
    EXPECT_TRUE(script_done());
    // The menu is not touched in this run, so the hidden file can show only if the choice was kept
    // from the first.
    script({shows(all), driver_.key(XK_Escape)});
    EXPECT_FALSE(file_dialog_open(owner_, "all\t*", 0, tree.root.c_str(), 0, &result.s));
    EXPECT_TRUE(script_done());
}

} // namespace
