// The questions the bookmark window asks: which local bookmark file to load
// or save (the file dialog) and the new text of a comment (the text input
// dialog).
#pragma once

#include <string>

struct Window;

// Asks for the path of a local bookmark file to load (save false) or to
// save, suggesting dir. True with the path on OK with a non-empty entry.
bool chooseLocalBookmarkFile(Window *parent, bool save, const char *dir, std::string *path);

// Asks for a comment, starting with current. True with the text (possibly
// empty) on OK.
bool editBookmarkComment(Window *parent, const char *current, std::string *text);
