// The environment dialog's copies and what OK puts back, the tool slots of
// its tools page, and who keeps a key a tool asks for.
#include <gtest/gtest.h>

#include <cstring>

#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/core/tool_command.h"
#include "reader/ui/commands.h"
#include "reader/ui/env_dialog_settings.h"
#include "tests/core/reader_state_fixture.h"

namespace {

// Checks the settings logic behind the environment dialog without opening a window. Each fixture
// test takes an EnvSettings copy from readerState and edits that copy; the tests of OK hand it to
// applyEnvSettings and compare both the returned flags and the live state. The tool slot and key
// owner tests stay within the copy, since those helpers work on it alone. The shortcut table has
// to be built and given its default keys before a copy is taken.
constexpr uint32_t KEY_F8 = 0xFFC5, KEY_CTRL_O = 0x2004F;

// The main menu's shortcut table with its default keys.
void defaultTable()
{
    ASSERT_TRUE(buildShortcutTable(MAIN_MENU_TABLE));
    applyDefaultShortcuts();
}

// Starts each test with the default keys and known button actions. Button 0 begins at 1, so a test
// that stores 0 there makes a visible change.
class EnvSettingsTest : public ReaderStateTest {
protected:
    void SetUp() override
    {
        ReaderStateTest::SetUp();
        defaultTable();
        const uint8_t actions[READER_BUTTONS] = {1, 2, 2, 1, 1, 2};
        std::memcpy(readerState->buttonActions, actions, sizeof actions);
    }
};

TEST_F(EnvSettingsTest, OkReportsWhatDiffers)
{
    // The result flags cover keys and tools only: a changed button action is stored, yet gives 0.
    // Keys are compared by value, so setting Ctrl+O over Ctrl+O also counts as no change.
    const struct {
        const char *name;
        void (*change)(EnvSettings &);
        int result;
    } cases[] = {
        {"nothing", [](EnvSettings &) {}, 0},
        {"only an action", [](EnvSettings &s) { s.buttonActions[0] = 0; }, 0},
        {"a key to the same key", [](EnvSettings &s) { s.keys[0].key = KEY_CTRL_O; }, 0},
        {"a key", [](EnvSettings &s) { s.keys[5].key = 'J'; }, ENV_KEYS_CHANGED},
        {"a tool", [](EnvSettings &s) { envAddTool(s, "n\tc\t0"); }, ENV_TOOLS_CHANGED},
        {"both",
         [](EnvSettings &s) {
             s.keys[0].key = 0;
             envAddTool(s, "n\tc\t0");
         },
         ENV_KEYS_CHANGED | ENV_TOOLS_CHANGED},
    };
    for (const auto &c : cases) {
        // Each case writes into readerState, so a fresh one with a rebuilt table keeps the
        // previous case's key or tool out of the next comparison.
        renewReaderState();
        defaultTable();
        EnvSettings s = envSettingsFromReader();
        // The live table counts one entry more than the copy; the copied entries share its
        // indices, which the loop below relies on.
        ASSERT_EQ(s.keys.size() + 1, static_cast<size_t>(readerState->shortcutKeyCount));
        c.change(s);
        EXPECT_EQ(applyEnvSettings(s), c.result) << c.name;
        for (size_t i = 0; i < s.keys.size(); i++)
            EXPECT_EQ(readerState->shortcutKeys[i].key, s.keys[i].key) << c.name << " " << i;
        EXPECT_EQ(readerState->buttonActions[0], s.buttonActions[0]) << c.name;
        EXPECT_EQ(readerState->tools[0].c_str(), s.tools[0]) << c.name;
    }
    // Only the actions: nothing else of readerState moves.
    renewReaderState();
    defaultTable();
    EnvSettings s = envSettingsFromReader();
    s.buttonActions[0] = 0;
    EXPECT_EQ(applyEnvSettings(s), 0);
    EXPECT_EQ(readerState->buttonActions[0], 0);
    EXPECT_EQ(shortcutKeyOf(CMD_NEXT_PAGE), 0xFF51u);
    EXPECT_STREQ(readerState->tools[0].c_str(), "");
}

TEST_F(EnvSettingsTest, CopiesOfAnotherSizeAreNotPutBack)
{
    EnvSettings s = envSettingsFromReader();
    // The list is one entry short and its first key is cleared as well, so Ctrl+O surviving shows
    // that a list of the wrong size is dropped whole, not applied up to its length.
    s.keys.pop_back();
    s.keys[0].key = 0;
    s.buttonActions.resize(2, 0);
    s.tools.resize(3, "x\ty\t0");
    EXPECT_EQ(applyEnvSettings(s), 0);
    EXPECT_EQ(shortcutKeyOf(CMD_OPEN), KEY_CTRL_O);
    EXPECT_EQ(readerState->buttonActions[0], 1);
    EXPECT_STREQ(readerState->tools[0].c_str(), "");
}

TEST_F(EnvSettingsTest, ToolSlotsStayWithoutGaps)
{
    EnvSettings s = envSettingsFromReader();
    ASSERT_EQ(s.tools.size(), static_cast<size_t>(READER_TOOLS));
    EXPECT_FALSE(envAddTool(s, ""));
    EXPECT_FALSE(s.toolsChanged);
    for (int i = 0; i < READER_TOOLS; i++)
        EXPECT_TRUE(envAddTool(s, "t" + std::to_string(i) + "\tc\t0"));
    EXPECT_FALSE(envAddTool(s, "eleventh\tc\t0"));
    EXPECT_EQ(envToolCount(s), READER_TOOLS);

    // Removal closes the gap: t1 moves from slot 1 to 0, t9 from 9 to 8, and slot 9 becomes the
    // empty string that marks a free slot.
    EXPECT_TRUE(envRemoveTool(s, 0));
    EXPECT_EQ(s.tools[0], "t1\tc\t0");
    EXPECT_EQ(s.tools[8], "t9\tc\t0");
    EXPECT_EQ(s.tools[9], "");
    EXPECT_EQ(envToolCount(s), READER_TOOLS - 1);
    // Slot 9 is free by now and -1 is out of range, so neither names a tool to remove.
    EXPECT_FALSE(envRemoveTool(s, 9));
    EXPECT_FALSE(envRemoveTool(s, -1));

    // Nine tools fill slots 0 to 8, so 8 is the last that can be replaced. Writing to 9, or an
    // empty text to 0, is refused.
    EXPECT_TRUE(envReplaceTool(s, 8, "last\tc\t0"));
    EXPECT_FALSE(envReplaceTool(s, 9, "gap\tc\t0"));
    EXPECT_FALSE(envReplaceTool(s, 0, ""));
    EXPECT_EQ(s.tools[8], "last\tc\t0");
    EXPECT_TRUE(s.toolsChanged);
}

// The accelerators take command keys first and tool keys in slot order.
TEST_F(EnvSettingsTest, CommandsAndEarlierToolsKeepTheirKeys)
{
    EnvSettings s = envSettingsFromReader();
    envAddTool(s, "First\tc\t65477"); // F8
    envAddTool(s, "Second\tc\t65477");
    // Index is the slot of the tool that asks; 2 is still free here, as for a tool about to be
    // added. A tool never clashes with itself or a later slot, so slot 0 may have F8 while 1 and 2
    // are told "First". Key 0 means no key and belongs to nobody.
    const struct {
        int index;
        uint32_t key;
        bool taken;
        const char *owner; // a tool's name; none: a command's text
    } cases[] = {
        {0, KEY_CTRL_O, true, nullptr},
        {2, KEY_CTRL_O, true, nullptr},
        {0, 'p', true, nullptr}, // the letter P of "go to page"
        {0, KEY_CTRL_O | 0x10000, false, nullptr},
        {0, KEY_F8, false, nullptr},
        {1, KEY_F8, true, "First"},
        {2, KEY_F8, true, "First"},
        {0, 0, false, nullptr},
        {0, 0xFFC6, false, nullptr},
    };
    for (const auto &c : cases) {
        const std::string owner = envToolKeyOwner(s, c.index, c.key);
        EXPECT_EQ(!owner.empty(), c.taken) << c.index << " " << std::hex << c.key;
        // For a command only a non-empty owner is checked, not its wording.
        if (c.owner) {
            EXPECT_EQ(owner, c.owner);
        }
        EXPECT_EQ(envToolKeyClashText(s, c.index, c.key).empty(), !c.taken);
    }
    // A key the table has no more belongs to the tool.
    s.keys[0].key = 0;
    // The owner is looked up in the dialog's copy, so a key cleared there is free at once, before
    // OK.
    EXPECT_EQ(envToolKeyOwner(s, 0, KEY_CTRL_O), "");
}

TEST(EnvSettingsText, MenuTextsLoseTheirAccessMarks)
{
    // A bracketed mark goes with its brackets and the space before it, a plain mark loses just the
    // "&", and "&&" becomes one "&". With no letter after it, "(&)" keeps its brackets and a final
    // "&" stays.
    const struct {
        const char *text, *plain;
    } cases[] = {
        {"開く(&O)...", "開く..."},
        {"&Open...", "Open..."},
        {"Reload (&U)", "Reload"},
        {"A && B", "A & B"},
        {"trailing &", "trailing &"},
        {"(&)", "()"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(menuTextWithoutAccess(c.text), c.plain) << c.text;
    EXPECT_EQ(menuTextWithoutAccess(nullptr), "");
}

} // namespace
