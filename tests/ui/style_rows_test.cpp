// The style dialog's list: opening styles.conf, the name rules, adding,
// copying, renaming, deleting and moving rows, saving and what applying the
// selected row asks of the main window.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "reader/core/style.h"
#include "reader/ui/style_rows.h"

namespace {

// Runs the style list against a real styles.conf in a temporary directory made new for each test.
// A test usually writes the file, opens it into a StyleRows, changes rows through the styleRows
// functions or straight through the fields, and then compares names, selection, return values or
// the file that a save wrote. Copy, rename, delete, move and apply work on the row that
// rows.selected points to, so tests set that index first, either by the name passed on opening or
// by hand.
class StyleRowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/yomite-style-rows-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
    // find.
    std::string conf() const
    {
        std::ifstream f(dir_ + "/styles.conf");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // test opens it. Earlier content is replaced, not extended.
    void writeConf(const std::string &text) const { std::ofstream(dir_ + "/styles.conf") << text; }
    // styles.conf with one group per name, default settings.
    void writeStyles(const std::vector<std::string> &names) const
    {
        // For {"a", "b"} this gives num=2, then [0] with name=a and [1] with name=b. The last
        // group ends the text, so a line appended later belongs to the last style.
        std::string text = "[styles]\nver=1\nnum=" + std::to_string(names.size()) + "\n";
        for (size_t i = 0; i < names.size(); i++)
            text += "[" + std::to_string(i) + "]\nname=" + names[i] + "\n";
        writeConf(text);
    }
    static std::vector<std::string> names(const StyleRows &rows)
    {
        std::vector<std::string> out;
        for (int i = 0; i < styleRowCount(&rows); i++)
            out.push_back(styleRowName(&rows, i));
        return out;
    }

    std::string dir_;
};

TEST_F(StyleRowsTest, WithoutAFileTheListHoldsDefaultAndOkWritesIt)
{
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), "anything");
    EXPECT_EQ(names(rows), std::vector<std::string> {"default"});
    EXPECT_EQ(rows.selected, 0);
    EXPECT_EQ(rows.rows[0]->colruby, 0x300909u); // a new style's colour
    ASSERT_TRUE(styleRowsSave(&rows, dir_.c_str()));
    EXPECT_NE(conf().find("num=1\n[0]\nname=default\n"), std::string::npos) << conf();
}

TEST_F(StyleRowsTest, OpeningSelectsTheCurrentStyleAndStopsAtTheFirstGroupWithoutName)
{
    writeStyles({"a", "b", "c"});
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), "b");
    EXPECT_EQ(names(rows), (std::vector<std::string> {"a", "b", "c"}));
    EXPECT_EQ(rows.selected, 1);
    EXPECT_FALSE(rows.listChanged);
    // A name that no row has selects row 0. Opening into the same StyleRows again replaces its
    // rows instead of adding to them.
    styleRowsOpen(&rows, dir_.c_str(), "gone");
    EXPECT_EQ(rows.selected, 0);

    // num promises three groups, but group 1 has no name, so reading ends after "a". The later "c"
    // is never reached and cannot be selected.
    writeConf("[styles]\nver=1\nnum=3\n[0]\nname=a\n[1]\nchars=20\n[2]\nname=c\n");
    styleRowsOpen(&rows, dir_.c_str(), "c");
    EXPECT_EQ(names(rows), std::vector<std::string> {"a"});
    EXPECT_EQ(rows.selected, 0);
}

TEST_F(StyleRowsTest, NamesThatAreEmptyTakenOrWouldBreakTheFileAreRefused)
{
    writeStyles({"a", "b"});
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), "a");
    // The cases share one list and run in order, so each accepted name stays in it for the cases
    // after it.
    const struct {
        std::string name;
        StyleNameProblem problem;
    } cases[] = {
        {"", StyleNameProblem::EMPTY},
        {"b", StyleNameProblem::EXISTS},
        {"a", StyleNameProblem::EXISTS},
        {"x]", StyleNameProblem::UNWRITABLE},
        {"[0]\nname=a", StyleNameProblem::UNWRITABLE},
        {"x\ry", StyleNameProblem::UNWRITABLE},
        {"x\ty", StyleNameProblem::UNWRITABLE},
        {"B", StyleNameProblem::NONE},
        {"[x", StyleNameProblem::NONE},
        {"夜 読み", StyleNameProblem::NONE},
    };
    for (const auto &c : cases) {
        // This check has to come before the add: once "B" is added, the same question would answer
        // EXISTS. With -1 no row is exempt from the duplicate check, so "a" counts as taken
        // although its row is selected.
        EXPECT_EQ(styleNameProblem(&rows, c.name, -1), c.problem) << c.name;
        EXPECT_EQ(styleRowsAdd(&rows, c.name), c.problem) << c.name;
    }
    // Only the three accepted names were appended, in order. "B" beside "b" shows that names are
    // compared with case.
    EXPECT_EQ(names(rows), (std::vector<std::string> {"a", "b", "B", "[x", "夜 読み"}));
    // A row keeps its own name; renaming it to another row's is refused.
    rows.selected = 0;
    EXPECT_EQ(styleRowsRename(&rows, "a"), StyleNameProblem::NONE);
    EXPECT_EQ(styleRowsRename(&rows, "b"), StyleNameProblem::EXISTS);
    EXPECT_EQ(styleRowsRename(&rows, "a\n"), StyleNameProblem::UNWRITABLE);
    EXPECT_EQ(styleRowsRename(&rows, ""), StyleNameProblem::EMPTY);
    // The three refused renames left the old name in place.
    EXPECT_EQ(styleRowName(&rows, 0), "a");
    EXPECT_EQ(styleRowsRename(&rows, "z"), StyleNameProblem::NONE);
    EXPECT_EQ(styleRowName(&rows, 0), "z");
}

TEST_F(StyleRowsTest, CopiesOfOneStyleShareTheirNameWhichThenCannotBeAddedOrTaken)
{
    writeStyles({"a", "b"});
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), "a");
    // Values set here in memory, not in the file, must turn up in the copies.
    rows.rows[0]->chars = 40;
    rows.rows[0]->nohead.state = StyleSet::NONE;
    ASSERT_TRUE(styleRowsCopy(&rows));
    // A copy goes to the end of the list and becomes the selected row, so the selection returns to
    // "a" to copy the same style twice.
    rows.selected = 0;
    ASSERT_TRUE(styleRowsCopy(&rows));
    EXPECT_EQ(names(rows), (std::vector<std::string> {"a", "b", "a-copy", "a-copy"}));
    EXPECT_EQ(rows.selected, 3);
    EXPECT_EQ(rows.rows[3]->chars, 40);
    EXPECT_EQ(rows.rows[3]->nohead.state, StyleSet::NONE);
    EXPECT_TRUE(rows.listChanged);
    EXPECT_EQ(styleRowsAdd(&rows, "a-copy"), StyleNameProblem::EXISTS);
    rows.selected = 1;
    EXPECT_EQ(styleRowsRename(&rows, "a-copy"), StyleNameProblem::EXISTS);
    EXPECT_EQ(styleRowCount(&rows), 4);
}

TEST_F(StyleRowsTest, TheListHoldsAtMostFiftyStyles)
{
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), nullptr);
    // Counting starts at 1 because the default style already fills one place; the loop ends with
    // exactly STYLE_ROWS_MAX rows.
    for (int i = 1; i < STYLE_ROWS_MAX; i++)
        ASSERT_EQ(styleRowsAdd(&rows, "s" + std::to_string(i)), StyleNameProblem::NONE);
    EXPECT_FALSE(styleRowsCanAdd(&rows));
    EXPECT_EQ(styleRowsAdd(&rows, "one more"), StyleNameProblem::LIST_FULL);
    EXPECT_FALSE(styleRowsCopy(&rows));
    EXPECT_EQ(styleRowCount(&rows), STYLE_ROWS_MAX);
}

TEST_F(StyleRowsTest, ALongerFileKeepsAllItsStyles)
{
    std::vector<std::string> many;
    for (int i = 0; i < STYLE_ROWS_MAX + 5; i++)
        many.push_back("s" + std::to_string(i));
    writeStyles(many);
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), "s54");
    EXPECT_EQ(rows.selected, STYLE_ROWS_MAX + 4);
    // The limit stops additions only: 55 styles read from the file all stay, and the save writes
    // them all back.
    EXPECT_EQ(styleRowsAdd(&rows, "more"), StyleNameProblem::LIST_FULL);
    ASSERT_TRUE(styleRowsSave(&rows, dir_.c_str()));
    EXPECT_TRUE(conf().find("num=55\n") != std::string::npos && conf().find("name=s54\n") != std::string::npos);
}

TEST_F(StyleRowsTest, DeletingKeepsOneStyleAndSelectsTheRowInItsPlace)
{
    writeStyles({"a", "b", "c"});
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), "b");
    ASSERT_TRUE(styleRowsDelete(&rows));
    EXPECT_EQ(names(rows), (std::vector<std::string> {"a", "c"}));
    // "c" moved up into index 1, which stays selected. Deleting "c", the last row, then moves the
    // selection back to "a".
    EXPECT_EQ(styleRowName(&rows, rows.selected), "c");
    ASSERT_TRUE(styleRowsDelete(&rows));
    EXPECT_EQ(styleRowName(&rows, rows.selected), "a");
    EXPECT_FALSE(styleRowsDelete(&rows)); // the only style
    EXPECT_EQ(names(rows), std::vector<std::string> {"a"});
}

TEST_F(StyleRowsTest, MovingStopsAtTheEnds)
{
    writeStyles({"a", "b", "c"});
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), "a");
    EXPECT_FALSE(styleRowsMove(&rows, -1));
    // A refused move must not mark the list as changed.
    EXPECT_FALSE(rows.listChanged);
    EXPECT_TRUE(styleRowsMove(&rows, 1));
    EXPECT_TRUE(styleRowsMove(&rows, 1));
    EXPECT_FALSE(styleRowsMove(&rows, 1));
    EXPECT_EQ(names(rows), (std::vector<std::string> {"b", "c", "a"}));
    // The selection follows the moved row: "a" went from 0 to 1 to 2.
    EXPECT_EQ(rows.selected, 2);
    EXPECT_TRUE(styleRowsMove(&rows, -1));
    EXPECT_EQ(names(rows), (std::vector<std::string> {"b", "a", "c"}));
    EXPECT_TRUE(rows.listChanged);
}

TEST_F(StyleRowsTest, ApplyingAsksForARedrawOrANewLayoutAsTheFieldsRequire)
{
    writeStyles({"a", "b"});
    writeConf(conf() + "chars=20\n"); // b has 20 characters per line
    Style current;
    ASSERT_TRUE(styleLoad(&current, dir_.c_str(), "a"));
    const struct {
        const char *what;
        void (*edit)(StyleRows *);
        int result;
    } cases[] = {
        {"nothing", [](StyleRows *) {}, 0},
        {"background colour", [](StyleRows *r) { r->rows[0]->colbkgnd = 0x101010; }, STYLE_DIALOG_REDRAW},
        {"lines", [](StyleRows *r) { r->rows[0]->lines = 16; }, STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT},
        {"another row", [](StyleRows *r) { r->selected = 1; }, STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT},
        {"a moved row", [](StyleRows *r) { styleRowsMove(r, 1); }, STYLE_DIALOG_LIST_CHANGED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StyleRows rows;
        styleRowsOpen(&rows, dir_.c_str(), "a");
        Style before;
        // Applying writes the selected row into current, so each case saves it here and restores
        // it afterwards; otherwise a later case would compare against an earlier edit.
        styleCopy(&before, &current);
        c.edit(&rows);
        EXPECT_EQ(styleRowsApply(&rows, &current, nullptr), c.result);
        // Holds for "another row" too, where current goes from "a" to "b".
        EXPECT_EQ(current.name, styleRowName(&rows, rows.selected));
        styleCopy(&current, &before);
    }
}

TEST_F(StyleRowsTest, ASaveThatCannotReplaceTheFileFailsAndLeavesNothingBehind)
{
    StyleRows rows;
    styleRowsOpen(&rows, dir_.c_str(), nullptr);
    styleRowsAdd(&rows, "c");
    // A directory in the file's place cannot be replaced by the new file.
    std::filesystem::create_directories(dir_ + "/styles.conf/kept");
    EXPECT_FALSE(styleRowsSave(&rows, dir_.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/styles.conf/kept"));
    // Only the top level is counted, so the one expected entry is the styles.conf directory
    // itself, without "kept" inside it.
    int entries = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir_))
        entries++;
    EXPECT_EQ(entries, 1); // no temporary file left
    std::filesystem::remove_all(dir_ + "/styles.conf");
    // The failed save left the rows intact, so the same list can be saved once the obstacle is
    // gone.
    ASSERT_TRUE(styleRowsSave(&rows, dir_.c_str()));
    StyleRows again;
    styleRowsOpen(&again, dir_.c_str(), "c");
    EXPECT_EQ(names(again), (std::vector<std::string> {"default", "c"}));
    EXPECT_EQ(again.selected, 1);
}

} // namespace
