#include "reader/core/reader_state.h"

#include <new>

ReaderState *readerState = nullptr;

bool createReaderState()
{
    if (readerState)
        return true;
    ReaderState *rs = new (std::nothrow) ReaderState {};
    if (!rs)
        return false;
    // style and pageList are made by their own modules when they exist; the
    // shortcut table is filled from the main menu (setShortcutCommands); the
    // local bookmark destroy hook and the kenten font come with the bookmark
    // and font modules.
    readerState = rs;
    return true;
}

void freeReaderState()
{
    ReaderState *rs = readerState;
    if (!rs)
        return;
    // The style and the page list are released by their own modules before
    // this runs, once those exist.
    list_clear(&rs->globalBookmarks);
    list_clear(&rs->localBookmarks);
    str_free(&rs->filePath);
    str_free(&rs->openDir);
    str_free(&rs->localBookmarkDir);
    for (Str &s : rs->recentFiles)
        str_free(&s);
    for (Str &s : rs->tools)
        str_free(&s);
    rs->document.reset();
    delete[] rs->shortcutKeys;
    delete rs;
    readerState = nullptr;
}

bool setShortcutCommands(const int32_t *commands, int32_t count)
{
    if (!readerState || count < 0 || (count > 0 && !commands))
        return false;
    ShortcutKey *table = new (std::nothrow) ShortcutKey[static_cast<size_t>(count) + 1];
    if (!table)
        return false;
    for (int32_t i = 0; i < count; i++)
        table[i] = ShortcutKey {commands[i], 0};
    table[count] = ShortcutKey {0, 0};
    delete[] readerState->shortcutKeys;
    readerState->shortcutKeys = table;
    readerState->shortcutKeyCount = count + 1;
    return true;
}
