// The tool dialog and the environment dialog run in this process on a test
// X server: the tool dialog's refusal of empty fields and its note for a key
// a command keeps, "clear all" with OK and with Cancel, deleting a tool and
// no eleventh one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reader/core/shortcut_keys.h"
#include "reader/ui/commands.h"
#include "reader/ui/env_dialog.h"
#include "reader/ui/env_dialog_settings.h"
#include "reader/ui/env_dialog_texts.h"
#include "reader/ui/tool_dialog.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/ui/reader_state_scope.h"
#include "toolkit/widgets/key_field.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/property_list.h"

namespace {

constexpr uint32_t KEY_F8 = 0xFFC5, KEY_CTRL_O = 0x2004F;

// The tool slots of readerState, read and set through the dialog's copies.
std::vector<std::string> liveTools() { return envSettingsFromReader().tools; }
void setLiveTools(const std::vector<std::string> &tools)
{
    EnvSettings s = envSettingsFromReader();
    for (size_t i = 0; i < s.tools.size(); i++)
        s.tools[i] = i < tools.size() ? tools[i] : std::string();
    applyEnvSettings(s);
}

// The dialogs run over the test's owner window with the built-in texts and a
// ReaderState of their own.
class EnvDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        reader_ = std::make_unique<ReaderStateScope>();
        ASSERT_TRUE(reader_->ok());
    }
    void TearDown() override
    {
        reader_.reset();
        DialogTest::TearDown();
    }
    template <class T> static T *find(Window *d, int id) { return widget_as<T>(widget_find_by_id(d, id)); }
    // Waits for the page with that list and clicks the row's middle.
    DialogStep clickRow(int listId, int row)
    {
        return [this, listId, row](Window *d) {
            ListView *v = find<ListView>(d, listId);
            if (!v || !v->rows || !v->rows->width || list_view_get_count(v) <= row)
                return false;
            driver_.click_at(d, v->rows, 8, list_view_row_y(v, row) + v->rowHeight / 2);
            return true;
        };
    }
    static DialogStep onPage(int listId)
    {
        return [listId](Window *d) {
            Widget *w = widget_find_by_id(d, listId);
            return w && w->width > 0;
        };
    }

private:
    std::unique_ptr<ReaderStateScope> reader_;
};

std::string noteOf(Window *d)
{
    // The note is the grid's last label.
    std::string text;
    for (Widget *c = d; c; c = widget_next_in(c, d))
        if (Label *l = widget_as<Label>(c))
            text = l->text.text ? l->text.text : "";
    return text;
}

TEST_F(EnvDialogTest, ToolDialogRefusesEmptyFieldsAndNotesAKeyACommandKeeps)
{
    EnvSettings s = envSettingsFromReader();
    std::string slot = "unchanged";
    const std::string openText = menuTextWithoutAccess(tr_group_text(TR_GROUP_MENU, CMD_OPEN));
    script({
        [](Window *d) { return find<LineEdit>(d, TOOL_NAME_FIELD) != nullptr; },
        driver_.key(XK_Return), // refused: both fields are empty
        driver_.type("Edit"),
        driver_.key(XK_Return), // refused: the command is empty
        driver_.key(XK_Tab),
        driver_.type("vi"),
        driver_.key(XK_Tab),
        driver_.key(XK_o, {XK_Control_L}),
        [&](Window *d) { return noteOf(d).find(openText) != std::string::npos; },
        driver_.click(TOOL_CLEAR_KEY),
        [](Window *d) { return key_field_get(find<KeyField>(d, TOOL_KEY_FIELD)) == 0 && noteOf(d).empty(); },
        driver_.key(XK_F8),
        [](Window *d) { return key_field_get(find<KeyField>(d, TOOL_KEY_FIELD)) == KEY_F8; },
        driver_.key(XK_Return),
    });
    EXPECT_TRUE(editTool(owner_, s, 0, &slot));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(slot, "Edit\tvi\t65477");
}

TEST_F(EnvDialogTest, ToolDialogStartsWithTheSlotAndCancelKeepsIt)
{
    EnvSettings s = envSettingsFromReader();
    envAddTool(s, "Open\tless %f\t131151"); // Ctrl+O
    std::string slot = "unchanged";
    script({
        [](Window *d) {
            LineEdit *name = find<LineEdit>(d, TOOL_NAME_FIELD), *command = find<LineEdit>(d, TOOL_COMMAND_FIELD);
            return name && line_edit_text(name) == "Open" && line_edit_text(command) == "less %f" &&
                   key_field_get(find<KeyField>(d, TOOL_KEY_FIELD)) == KEY_CTRL_O && !noteOf(d).empty();
        },
        driver_.click(DIALOG_ID_CANCEL),
    });
    EXPECT_FALSE(editTool(owner_, s, 0, &slot));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(slot, "unchanged");
}

// A template of 10,000 characters that ends in "%" and holds unknown
// placeholders goes through the fields and OK whole.
TEST_F(EnvDialogTest, ToolDialogKeepsALongTemplateWhole)
{
    std::string command;
    while (command.size() < 9999)
        command += "%q%f ";
    command.resize(9999);
    command += '%';
    EnvSettings s = envSettingsFromReader();
    envAddTool(s, "Long\t" + command + "\t0");
    std::string slot;
    script({
        [&](Window *d) {
            LineEdit *e = find<LineEdit>(d, TOOL_COMMAND_FIELD);
            return e && line_edit_text(e) == command;
        },
        driver_.click(DIALOG_ID_OK),
    });
    EXPECT_TRUE(editTool(owner_, s, 0, &slot));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(slot, "Long\t" + command + "\t0");
}

// "clear all" on the keys page, then OK or Cancel.
TEST_F(EnvDialogTest, ClearAllWithOkLeavesNoKeyAndCancelKeepsThem)
{
    for (const bool ok : {false, true}) {
        script({
            onPage(ENV_BUTTON_LIST),
            driver_.key(XK_Down),
            driver_.key(XK_Down),
            onPage(ENV_KEY_LIST),
            driver_.click(ENV_CLEAR_ALL),
            [](Window *d) {
                for (const Property &p : find<PropertyList>(d, ENV_KEY_LIST)->props)
                    if (p.key || !p.value.empty())
                        return false;
                return true;
            },
            driver_.click(ok ? DIALOG_ID_OK : DIALOG_ID_CANCEL),
        });
        EXPECT_EQ(askEnvSettings(owner_), ok ? ENV_KEYS_CHANGED : 0);
        EXPECT_TRUE(script_done());
        EXPECT_EQ(shortcutKeyOf(CMD_OPEN), ok ? 0u : KEY_CTRL_O);
        EXPECT_EQ(shortcutKeyOf(CMD_ENV_SETTINGS), ok ? 0u : uint32_t('E'));
    }
}

// Deleting the first of three tools moves the others up; with ten tools
// "add" opens no dialog.
TEST_F(EnvDialogTest, ToolsPageDeletesAndAddsNoEleventh)
{
    setLiveTools({"A\ta\t0", "B\tb\t65477", "C\tc\t0"});
    script({
        onPage(ENV_BUTTON_LIST),
        driver_.key(XK_Down),
        onPage(ENV_TOOL_LIST),
        clickRow(ENV_TOOL_LIST, 0),
        [](Window *d) { return list_view_get_focus(find<ListView>(d, ENV_TOOL_LIST)) != nullptr; },
        driver_.click(ENV_TOOL_DELETE),
        [](Window *d) { return list_view_get_count(find<ListView>(d, ENV_TOOL_LIST)) == 2; },
        driver_.click(DIALOG_ID_OK),
    });
    EXPECT_EQ(askEnvSettings(owner_), ENV_TOOLS_CHANGED);
    EXPECT_TRUE(script_done());
    EXPECT_EQ(liveTools()[0], "B\tb\t65477");
    EXPECT_EQ(liveTools()[1], "C\tc\t0");
    EXPECT_EQ(liveTools()[2], "");

    std::vector<std::string> ten;
    for (size_t i = 0; i < liveTools().size(); i++)
        ten.push_back("T" + std::to_string(i) + "\tc\t0");
    setLiveTools(ten);
    Window *env = nullptr;
    script({
        onPage(ENV_BUTTON_LIST),
        DialogDriver::remember(&env),
        driver_.key(XK_Down),
        onPage(ENV_TOOL_LIST),
        driver_.click(ENV_TOOL_ADD),
        // The list and the dialog stay as they are: Cancel reaches it.
        DialogDriver::back_to(&env),
        [](Window *d) { return list_view_get_count(find<ListView>(d, ENV_TOOL_LIST)) == 10; },
        driver_.click(DIALOG_ID_CANCEL),
    });
    EXPECT_EQ(askEnvSettings(owner_), 0);
    EXPECT_TRUE(script_done());
    EXPECT_EQ(liveTools(), ten);
}

} // namespace
