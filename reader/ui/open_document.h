// Opening a document: the single road by which a file becomes the open
// document (command line, drop, recent files, next/previous file, reload).
#pragma once

#include <cstdint>

struct Window;

// The position of an open by name (command line, drop, open dialog): the
// line the recent files saved for the path, or the first line.
constexpr int32_t OPEN_AT_SAVED_LINE = -1;

// Reads path (UTF-8) in encoding (-1: detect), installs it, lays it out and
// shows position: a text line (or OPEN_AT_SAVED_LINE) for a normal open, a
// page index when reload is set; a line beyond the book shows the last
// page. On failure shows a message box over window and changes nothing.
void openDocument(Window *window, const char *path, int encoding, int32_t position, bool reload);

// The message box text of a failed open: the file name part of path, a
// blank line and the translated message of group 0 (1 read, 2 conversion),
// then, for a reasonId above 0, a line with the translated reason (a
// LoadReason, whose values are its item ids in group 0).
const char *openFailureText(const char *path, int messageId, int reasonId = 0);
