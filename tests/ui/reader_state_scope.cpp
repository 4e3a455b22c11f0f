/*
 * Parks the global readerState pointer while a fresh state replaces it, so nested scopes must end
 * in reverse order.
 */
#include "tests/ui/reader_state_scope.h"

#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/ui/commands.h"

ReaderStateScope::ReaderStateScope() : saved_(readerState)
{
    readerState = nullptr;
    ok_ = createReaderState() && buildShortcutTable(MAIN_MENU_TABLE);
    if (ok_)
        applyDefaultShortcuts();
}

ReaderStateScope::~ReaderStateScope()
{
    // Runs before the restore, so that the saved state is not the one freed.
    freeReaderState();
    readerState = static_cast<ReaderState *>(saved_);
}
