// What the bookmark window keeps in readerState: the window itself, the
// selected tab, its saved position and size, the directory of local bookmark
// files and view flag bit 0. The window's own file cannot see readerState's
// header (its List items share a name with the list view's rows).
#pragma once

#include <string>

struct Window;
struct WindowState;

Window *bookmarkWindowRecord();
void setBookmarkWindowRecord(Window *win);
// 0 global, 1 local.
int bookmarkTabSetting();
void setBookmarkTabSetting(int tab);
// False when no size was saved (width or height 0).
bool savedBookmarkWindowState(WindowState *st);
void storeBookmarkWindowState(const WindowState &st);
std::string localBookmarkDirSetting();
// The directory part of a chosen file ("" when it has none).
void rememberLocalBookmarkDir(const std::string &filePath);
// Flips view flag bit 0 and sets the menu check mark from it.
void flipBookmarkWindowFlag();
