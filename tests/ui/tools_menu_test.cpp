// Tools without a window: their keys in the accelerator table (a command
// keeps a key a tool also names) and runTool's refusals and values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/core/tool_command.h"
#include "reader/ui/commands.h"
#include "reader/ui/main_commands.h"
#include "reader/ui/main_window.h"
#include "reader/ui/tools_menu.h"
#include "tests/core/reader_state_fixture.h"
#include "tests/ui/reader_run.h"
#include "toolkit/backend/accel.h"
#include "toolkit/base/process.h"

namespace {

class Tools : public ReaderStateTest { };

TEST_F(Tools, KeysBecomeAcceleratorsUpToTheFirstEmptySlot)
{
    ASSERT_TRUE(buildShortcutTable(MAIN_MENU_TABLE));
    applyDefaultShortcuts();
    ReaderState *rs = readerState;
    str_set(&rs->tools[0], "Open too\tx\t131151"); // Ctrl+O, the open command's key
    str_set(&rs->tools[1], "Lower\tx\t113");       // q
    str_set(&rs->tools[2], "No key\tx\t0");
    str_set(&rs->tools[3], "F8\tx\t65477");
    str_set(&rs->tools[5], "After a gap\tx\t65478");
    EXPECT_EQ(usedToolCount(), 4);
    MainWindow win {};
    win.accelTable = accel_new();
    registerAccelerators(&win);
    const AccelEntry *clash = accel_find(win.accelTable, 0x2004F);
    ASSERT_NE(clash, nullptr);
    EXPECT_EQ(clash->cmdId, CMD_OPEN);
    const AccelEntry *q = accel_find(win.accelTable, 'Q');
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->cmdId, CMD_TOOL_FIRST + 1);
    const AccelEntry *f8 = accel_find(win.accelTable, 0xFFC5);
    ASSERT_NE(f8, nullptr);
    EXPECT_EQ(f8->cmdId, CMD_TOOL_FIRST + 3);
    EXPECT_EQ(accel_find(win.accelTable, 0xFFC6), nullptr);
    accel_free(win.accelTable);
}

TEST_F(Tools, RunOnlyWithADocumentAndANonEmptyCommand)
{
    e2e::TempHome dir;
    ReaderState *rs = readerState;
    const std::string out = dir.dir + "/out";
    str_set(&rs->tools[0], ("Write\tprintf '%%s|%%s|%%s' %f %l %c > " + shellQuote(out.c_str()) + "\t0").c_str());
    str_set(&rs->tools[1], "Nothing\t%\t0");
    str_set(&rs->filePath, "relative book.txt");
    rs->encoding = 0;

    runTool(0); // no document
    EXPECT_EQ(process_running_count(), 0);

    rs->document.reset(static_cast<uint8_t *>(mem_alloc(1)));
    runTool(1); // expands to nothing
    runTool(7); // no such tool
    runTool(-1);
    EXPECT_EQ(process_running_count(), 0);

    runTool(0);
    ASSERT_TRUE(e2e::waitFor([&] { return std::filesystem::exists(out); }));
    ASSERT_TRUE(e2e::waitFor([] { return process_running_count() == 0; }));
    // A relative path is given in full; with no page shown the line is 1.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(e2e::readFile(out), cwd + "/relative book.txt|1|CP932");
}

// A command the shell cannot find starts a shell that ends at once: the
// reader takes no notice, reaps it, and runs the next tool as before.
TEST_F(Tools, ACommandThatDoesNotExistBreaksNothing)
{
    e2e::TempHome dir;
    ReaderState *rs = readerState;
    const std::string out = dir.dir + "/after";
    str_set(&rs->tools[0], "Missing\tyomite-no-such-command-here %f\t0");
    str_set(&rs->tools[1], ("Touch\t: > " + shellQuote(out.c_str()) + "\t0").c_str());
    str_set(&rs->filePath, "/tmp/book.txt");
    rs->document.reset(static_cast<uint8_t *>(mem_alloc(1)));
    runTool(0);
    ASSERT_TRUE(e2e::waitFor([] { return process_running_count() == 0; }));
    runTool(1);
    EXPECT_TRUE(e2e::waitFor([&] { return std::filesystem::exists(out); }));
    EXPECT_TRUE(e2e::waitFor([] { return process_running_count() == 0; }));
}

} // namespace
