// The open dialog: the file dialog with a row that chooses the text
// encoding of the file, or leaves it to detection.
#pragma once

struct Str;
struct Window;

// Runs the dialog over parent, starting in initialDir (UTF-8; may be empty).
// True on OK with *path the chosen file and *encoding its encoding code
// (ENCODING_AUTO to detect it); otherwise both are left as they were.
bool askOpenFile(Window *parent, const char *initialDir, Str *path, int *encoding);
