#include "reader/ui/bookmark_window_state.h"

#include "reader/core/reader_state.h"
#include "reader/ui/commands.h"
#include "reader/ui/menu_access.h"
#include "toolkit/backend/widget.h"
#include "toolkit/base/str.h"

Window *bookmarkWindowRecord() { return readerState ? readerState->bookmarkWindow : nullptr; }

void setBookmarkWindowRecord(Window *win)
{
    if (readerState)
        readerState->bookmarkWindow = win;
}

int bookmarkTabSetting() { return readerState && readerState->bookmarkTab == 1 ? 1 : 0; }

void setBookmarkTabSetting(int tab)
{
    if (readerState)
        readerState->bookmarkTab = tab == 1 ? 1 : 0;
}

bool savedBookmarkWindowState(WindowState *st)
{
    if (!readerState)
        return false;
    const int32_t *s = readerState->bookmarkWindowState;
    *st = WindowState {s[0], s[1], s[2], s[3], s[4], s[5], s[6]};
    return s[2] != 0 && s[3] != 0;
}

void storeBookmarkWindowState(const WindowState &st)
{
    if (!readerState)
        return;
    int32_t *s = readerState->bookmarkWindowState;
    const int32_t v[READER_WINDOW_STATE_VALUES] = {st.x, st.y, st.width, st.height, st.normalX, st.normalY, st.flags};
    for (int i = 0; i < READER_WINDOW_STATE_VALUES; i++)
        s[i] = v[i];
}

std::string localBookmarkDirSetting() { return readerState ? readerState->localBookmarkDir.c_str() : ""; }

void rememberLocalBookmarkDir(const std::string &filePath)
{
    if (!readerState)
        return;
    const size_t slash = filePath.rfind('/');
    str_set(&readerState->localBookmarkDir, slash == std::string::npos ? "" : filePath.substr(0, slash).c_str());
}

void flipBookmarkWindowFlag()
{
    if (!readerState)
        return;
    readerState->viewFlags ^= VIEW_BOOKMARK_WINDOW;
    menuSetChecked(CMD_BOOKMARK_WINDOW, readerState->viewFlags & VIEW_BOOKMARK_WINDOW);
}
