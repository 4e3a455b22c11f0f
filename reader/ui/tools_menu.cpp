/*
 * Offers the reader's tool slots as menu items and runs them as shell commands. Menu, shortcut and
 * run all look a tool up through toolAt, which parses the slot's text at each call, so a changed
 * slot counts at once. The menu's items, however, change only when buildToolsMenu is called again.
 */
#include "reader/ui/tools_menu.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "reader/core/encoding.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/tool_command.h"
#include "reader/ui/commands.h"
#include "reader/ui/main_window.h"
#include "reader/ui/menu_access.h"
#include "toolkit/base/process.h"
#include "toolkit/base/str.h"
#include "toolkit/widgets/menu.h"

namespace {

// The range is checked before the slot is touched; a slot whose text does not parse also gives
// false.
bool toolAt(int index, ToolEntry *tool)
{
    const ReaderState *rs = readerState;
    return rs && index >= 0 && index < usedToolCount() && parseToolEntry(rs->tools[index].c_str(), tool);
}

// A path as opened may be relative to the directory the reader started in,
// which is also where tools start; tools get it in full all the same.
std::string fullPath(const char *path)
{
    if (!path || path[0] == '/')
        return path ? path : "";
    std::string dir;
    // getcwd allocates the buffer itself here, hence the free. If it or the conversion fails, dir
    // stays empty and the path is returned as it came.
    if (char *cwd = getcwd(nullptr, 0)) {
        Str utf8 {};
        if (str_set_locale(&utf8, cwd, -1))
            dir = utf8.c_str();
        str_free(&utf8);
        std::free(cwd);
    }
    if (dir.empty())
        return path;
    // In the root directory dir is already "/", so "b.txt" becomes "/b.txt" and not "//b.txt".
    if (dir.back() != '/')
        dir += '/';
    return dir + path;
}

} // namespace

int usedToolCount() { return readerState ? toolCount(readerState->tools, READER_TOOLS) : 0; }

uint32_t toolKey(int index)
{
    ToolEntry tool;
    return toolAt(index, &tool) ? tool.key : 0;
}

void buildToolsMenu()
{
    MainWindow *win = mainWindow();
    if (!win || !win->toolsMenu)
        return;
    win->toolsMenu->items.clear();
    const int n = usedToolCount();
    // A slot that does not parse gets no item, but its number is not reused: the command id minus
    // CMD_TOOL_FIRST is still the slot index.
    for (int i = 0; i < n; i++) {
        ToolEntry tool;
        if (toolAt(i, &tool))
            menu_add_item(win->toolsMenu, CMD_TOOL_FIRST + i, tool.name.c_str(), tool.key, 0, 0);
    }
    menuSetEnabled(CMD_MENU_TOOLS, n > 0);
}

void runTool(int index)
{
    const ReaderState *rs = readerState;
    ToolEntry tool;
    if (!rs || !rs->document || !toolAt(index, &tool))
        return;
    const std::string path = fullPath(rs->filePath.c_str());
    ToolValues values;
    // values only points into path, which therefore has to live until the command is expanded.
    values.path = path.c_str();
    values.line = rs->currentPage ? rs->currentPage->line : 0;
    values.encoding = encodingConversionName(rs->encoding);
    const std::string command = expandToolCommand(tool.command.c_str(), values);
    if (!command.empty())
        run_shell_command(command.c_str());
}
