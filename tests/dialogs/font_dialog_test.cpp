// The font dialog and the font button on the machine's fonts: the start
// selection from a description, choosing a family and a synthetic bold by
// keyboard, "(default)", the rendering details, and Escape leaving the
// caller's description.
#include <gtest/gtest.h>

#include "tests/dialogs/dialog_driver.h"
#include "tests/dialogs/temp_tree.h"
#include "toolkit/dialogs/font_button.h"
#include "toolkit/dialogs/font_dialog.h"
#include "toolkit/dialogs/font_preview.h"
#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/font_match.h"
#include <fontconfig/fontconfig.h>

#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/dialogs/font_file_dialog.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"

namespace {

// Plays scripted keys and clicks against the real modal dialogs and checks what they leave in the
// caller's description. A test loads a FontInfoHolder, queues its steps with script() and then
// starts the dialog; the call does not return until the dialog ends, so the steps must be queued
// first. Steps are input from driver_ or lambdas that look at the open window and return true once
// it shows the expected state, which makes them waits as well as checks. Afterwards script_done()
// tells whether the sequence ran through, and the mask bits tell which fields are set.
constexpr uint32_t SHORT_OPTIONS = FONT_DIALOG_STYLE | FONT_DIALOG_SIZE | FONT_DIALOG_PREVIEW;

ListView *list(Window *d, int id) { return widget_as<ListView>(widget_find_by_id(d, id)); }

std::string focus_text(Window *d, int id)
{
    ListView *v = list(d, id);
    const ListItem *it = v ? list_view_get_focus(v) : nullptr;
    if (!it)
        return "<none>";
    return it->columns ? std::string(list_item_column(it, 0)) : it->text;
}

bool family_installed(const char *name)
{
    // The callback captures nothing and gets its state through the void pointer, so the wanted
    // name and the result travel together in this struct.
    struct Find {
        const char *name;
        bool found;
    } f {name, false};
    font_list_families(
        [](const char *n, void *u) {
            auto *f = static_cast<Find *>(u);
            // Or-ing keeps an earlier hit when later families differ. The whole name must be
            // equal, case included.
            f->found |= std::string(n) == f->name;
            return 0;
        },
        &f);
    return f.found;
}

std::string description(const FontInfo *info)
{
    Str s {};
    fontinfo_get_text(info, &s);
    std::string out = s.c_str();
    str_free(&s);
    return out;
}

// The description text of a parsed text, so that tests compare like with like.
std::string normalised(const char *text)
{
    FontInfoHolder h;
    fontinfo_set_text(h.get(), text);
    return description(h.get());
}

// Owns a Str that a dialog may write to, and frees it whichever way the test returns.
struct StrHolderForFonts {
    Str s {};
    explicit StrHolderForFonts(const std::string &t) { str_set(&s, t.c_str()); }
    ~StrHolderForFonts() { str_free(&s); }
};

class FontDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A skip in the base SetUp only returns from that function, so the derived one has to ask
        // for it and stop too.
        if (testing::Test::IsSkipped())
            return;
        if (!family_installed("Noto Serif CJK JP") || !family_installed("IPAexMincho"))
            GTEST_SKIP() << "Noto Serif CJK JP or IPAexMincho is not installed";
    }
    // Down from the first row until the family list's focus is name.
    DialogStep move_to_family(std::string name)
    {
        // The name is captured by value, as the step runs after this function has returned. Each
        // call reads the focus anew and sends at most one Down, so callers must start at or above
        // the wanted row.
        return [this, name](Window *d) {
            if (focus_text(d, FONT_DIALOG_FAMILIES) == name)
                return true;
            x_->tap(XK_Down);
            return false;
        };
    }
};

// Size -16 is shown as "16.0" with entry 1 of the unit box selected, and OK must turn that pair
// back into -16: the sign is carried by the unit, not by the field.
TEST_F(FontDialogTest, StartsFromTheDescriptionAndOkGivesItBack)
{
    const char *text = "family=Noto Serif CJK JP;style=Bold;size=-16;";
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text);
    bool previewOpened = false;
    script({[&](Window *d) {
                auto *size = widget_as<LineEdit>(widget_find_by_id(d, FONT_DIALOG_SIZE_FIELD));
                auto *unit = widget_as<ComboBox>(widget_find_by_id(d, FONT_DIALOG_UNIT));
                auto *preview = widget_as<FontPreview>(widget_find_by_id(d, FONT_DIALOG_PREVIEW_AREA));
                // Kept out of the step's result, so a missing preview fails its own check after
                // the run and does not hold up the script.
                previewOpened = preview && preview->horizontal;
                return focus_text(d, FONT_DIALOG_FAMILIES) == "Noto Serif CJK JP" &&
                       focus_text(d, FONT_DIALOG_STYLES) == "Bold" && line_edit_text(size) == "16.0" &&
                       combo_get_selected(unit) == 1;
            },
            driver_.key(XK_Return)});
    EXPECT_TRUE(font_dialog_run(owner_, SHORT_OPTIONS, info.get()));
    EXPECT_TRUE(script_done());
    EXPECT_TRUE(previewOpened);
    EXPECT_EQ(description(info.get()), normalised(text));
    EXPECT_EQ(info->size, -16);
}

TEST_F(FontDialogTest, AFamilyWithoutBoldGetsASyntheticBold)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), "size=12;");
    // Without a family the dialog starts on "(default)", whose style list is empty. After the
    // move, the wait for a style row makes sure that Tab enters a filled list; End then goes to
    // its last row, the bold one.
    script({[](Window *d) { return focus_text(d, FONT_DIALOG_FAMILIES) == "(default)"; },
            [](Window *d) { return list_view_get_count(list(d, FONT_DIALOG_STYLES)) == 0; },
            move_to_family("IPAexMincho"), [](Window *d) { return focus_text(d, FONT_DIALOG_STYLES) != "<none>"; },
            driver_.key(XK_Tab), driver_.key(XK_End),
            [](Window *d) { return focus_text(d, FONT_DIALOG_STYLES) == "Bold"; }, driver_.key(XK_Return)});
    EXPECT_TRUE(font_dialog_run(owner_, SHORT_OPTIONS, info.get()));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(std::string(info->family.c_str()), "IPAexMincho");
    // The family has no style called Bold, so the choice comes back as weight 200 with the weight
    // bit, and the style bit stays clear.
    EXPECT_TRUE(info->mask & FONTINFO_WEIGHT);
    EXPECT_EQ(info->weight, 200);
    EXPECT_FALSE(info->mask & FONTINFO_STYLE);
    EXPECT_EQ(info->size, 12);
}

// "(default)" is a row of the list but not a family name: choosing it must clear the family bit,
// not store the row's text.
TEST_F(FontDialogTest, DefaultRowGivesNoFamilyAndDetailsSetOnlyTheMaskBit)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), "family=Noto Serif CJK JP;size=10;");
    script({[](Window *d) { return focus_text(d, FONT_DIALOG_FAMILIES) == "Noto Serif CJK JP"; }, driver_.key(XK_Home),
            [](Window *d) { return focus_text(d, FONT_DIALOG_FAMILIES) == "(default)"; },
            driver_.click(FONT_DIALOG_DETAILS_TOGGLE),
            [](Window *d) {
                // The list may exist while hidden or not yet laid out. Waiting for the flag and a
                // width above 0 puts the click on OK after the section has opened.
                Widget *details = widget_find_by_id(d, FONT_DIALOG_DETAILS_LIST);
                return details && (details->stateFlags & WIDGET_STATE_VISIBLE) && details->width > 0;
            },
            driver_.click(1)});
    EXPECT_TRUE(font_dialog_run(owner_, SHORT_OPTIONS | FONT_DIALOG_DETAILS, info.get()));
    EXPECT_TRUE(script_done());
    EXPECT_FALSE(info->mask & FONTINFO_FAMILY);
    EXPECT_TRUE(info->mask & FONTINFO_RENDER);
    // Opening the section marks the rendering details as present, while the inner mask stays 0
    // because none of them was changed.
    EXPECT_EQ(info->render_mask, 0);
}

// The focus is moved to "(default)" before leaving, so there is a pending change to drop. Without
// it the test would pass even if the dialog wrote its state back on Escape or close.
TEST_F(FontDialogTest, EscapeAndCloseKeepTheDescription)
{
    for (bool byClose : {false, true}) {
        const char *text = "family=Noto Serif CJK JP;size=9;";
        FontInfoHolder info;
        fontinfo_set_text(info.get(), text);
        script({[](Window *d) { return focus_text(d, FONT_DIALOG_FAMILIES) == "Noto Serif CJK JP"; },
                driver_.key(XK_Home), [](Window *d) { return focus_text(d, FONT_DIALOG_FAMILIES) == "(default)"; },
                byClose ? driver_.close() : driver_.key(XK_Escape)});
        EXPECT_FALSE(font_dialog_run(owner_, SHORT_OPTIONS, info.get()));
        EXPECT_TRUE(script_done());
        EXPECT_EQ(description(info.get()), normalised(text));
    }
}

// The path does not exist, so file and index have to come through from the description itself,
// with Return as the only input. The family bit must not appear on the way.
TEST_F(FontDialogTest, AFileDescriptionKeepsItsFile)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), "file=/nonexistent/font.otf;index=2;size=11;");
    script({driver_.key(XK_Return)});
    EXPECT_TRUE(font_dialog_run(owner_, SHORT_OPTIONS, info.get()));
    EXPECT_TRUE(script_done());
    EXPECT_STREQ(info->file.c_str(), "/nonexistent/font.otf");
    EXPECT_EQ(info->index, 2);
    EXPECT_FALSE(info->mask & FONTINFO_FAMILY);
}

TEST_F(FontDialogTest, TheFontButtonShowsAndTakesTheChoice)
{
    window_init_layout(owner_);
    FontButton *b = font_button_new(owner_, 9, false);
    ASSERT_NE(b, nullptr);
    font_button_set_text(b, "family=Noto Serif CJK JP;size=12;");
    Str shown {};
    FontInfoHolder info;
    font_button_get_info(b, info.get());
    fontinfo_get_display_text(info.get(), &shown);
    EXPECT_EQ(std::string(b->label.text), shown.c_str());
    str_free(&shown);
    window_show_initial(owner_);
    // The click point is half the button's size, which means nothing until the window is mapped
    // and laid out.
    ASSERT_TRUE(run_until(owner_, [&] { return (owner_->winState & WINDOW_MAPPED) && b->width > 0; }));
    script({[](Window *d) { return focus_text(d, FONT_DIALOG_FAMILIES) == "Noto Serif CJK JP"; }, driver_.key(XK_Home),
            move_to_family("IPAexMincho"), driver_.key(XK_Return)});
    // This click opens the dialog from inside the event loop, so the script is queued before it.
    driver_.click_at(owner_, b, b->width / 2, b->height / 2);
    Str text {};
    // The whole dialog script plays during this wait. The button's description names the new
    // family once the choice has been taken over, which is the sign to stop.
    ASSERT_TRUE(run_until(
        owner_,
        [&] {
            font_button_get_text(b, &text);
            return std::string(text.c_str()).find("IPAexMincho") != std::string::npos;
        },
        20000));
    str_free(&text);
    EXPECT_TRUE(script_done());
}

// The file of an installed family.
std::string font_file_of(const char *family)
{
    FontInfoHolder info;
    str_set(&info->family, family);
    // The family was written straight into the field, so its bit has to be set by hand for the
    // description to count it as given.
    info->mask = FONTINFO_FAMILY;
    FcPattern *p = font_match(info.get());
    const char *path = nullptr;
    int index = 0;
    // The conditions group before the question mark: no pattern, no file or a null path all give
    // an empty string. The path is copied into out before the pattern is destroyed, as it may
    // point into it.
    std::string out = p && font_pattern_get_file(p, &path, &index) && path ? path : "";
    if (p)
        FcPatternDestroy(p);
    return out;
}

TEST_F(FontDialogTest, AFileAndItsFaceFromTheFileChooser)
{
    const std::string file = font_file_of("IPAexMincho");
    ASSERT_FALSE(file.empty());
    const std::string dir = file.substr(0, file.find_last_of('/'));
    // For "/fonts/a.ttf" dir is "/fonts" and name is "a.ttf"; the +1 leaves out the slash.
    const std::string name = file.substr(file.find_last_of('/') + 1);
    FontInfoHolder info;
    fontinfo_set_text(info.get(), "family=Noto Serif CJK JP;size=12;");
    Window *fontDialog = nullptr;
    // Two dialogs are nested here. The font dialog's window is kept in fontDialog and handed to
    // over() and back_to(), which stand around the steps meant for the file chooser.
    script({DialogDriver::remember(&fontDialog), driver_.click(FONT_DIALOG_FILE_CHECK),
            [](Window *d) { return widget_is_enabled(widget_find_by_id(d, FONT_DIALOG_FILE_BUTTON)); },
            driver_.click(FONT_DIALOG_FILE_BUTTON), DialogDriver::over(&fontDialog, [](Window *) {}),
            driver_.click(FILE_DIALOG_PATH), driver_.key(XK_a, {XK_Control_L}), driver_.type(dir),
            driver_.key(XK_Return),
            [dir](Window *d) {
                auto *e = widget_as<LineEdit>(widget_find_by_id(d, FILE_DIALOG_PATH));
                return e && line_edit_text(e) == dir;
            },
            driver_.click(FILE_DIALOG_LIST), driver_.key(XK_Home),
            [this, name](Window *d) {
                // rfind with position 0 tests for a prefix, so text after the name in the row does
                // no harm.
                if (focus_text(d, FILE_DIALOG_LIST).rfind(name, 0) == 0)
                    return true;
                x_->tap(XK_Down);
                return false;
            },
            [](Window *d) {
                // The face list has to be filled, with face 0 selected, before Return; that
                // selection is the index checked at the end.
                auto *faces = widget_as<ComboBox>(widget_find_by_id(d, FONT_FILE_DIALOG_FACES));
                return faces && faces->list.count() > 0 && combo_get_selected(faces) == 0;
            },
            driver_.key(XK_Return), DialogDriver::back_to(&fontDialog),
            [file](Window *d) {
                auto *e = widget_as<LineEdit>(widget_find_by_id(d, FONT_DIALOG_FILE_PATH));
                return e && line_edit_text(e) == file;
            },
            driver_.click(1)});
    EXPECT_TRUE(font_dialog_run(owner_, 0xff, info.get()));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(std::string(info->file.c_str()), file);
    EXPECT_TRUE(info->mask & FONTINFO_FILE);
    EXPECT_EQ(info->index, 0);
    // The description started with a family, so a chosen file must also take the family bit away.
    EXPECT_FALSE(info->mask & FONTINFO_FAMILY);
}

TEST_F(FontDialogTest, TheFileChooserRefusesAFileWithoutFaces)
{
    TempTree tree;
    tree.file("not a font.otf", 100);
    StrHolderForFonts path(tree.path("not a font.otf"));
    // A starting value other than 0, so that a dialog which wrote a default face would be noticed.
    int32_t face = 7;
    // One file makes two rows, and End reaches it as the last. Return on a file without faces must
    // leave the dialog open: if it ended there, Escape would have no dialog left to cancel and the
    // result would not be false.
    script({[](Window *d) { return list_view_get_count(list(d, FILE_DIALOG_LIST)) == 2; }, driver_.key(XK_End),
            [](Window *d) {
                auto *faces = widget_as<ComboBox>(widget_find_by_id(d, FONT_FILE_DIALOG_FACES));
                return focus_text(d, FILE_DIALOG_LIST) == "not a font.otf" && faces && faces->list.count() == 0;
            },
            driver_.key(XK_Return), driver_.key(XK_Escape)});
    EXPECT_FALSE(font_file_dialog(owner_, &path.s, &face));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(face, 7);
}

} // namespace
