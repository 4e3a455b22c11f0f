// The next or previous file in the directory of a file, in natural order.
#pragma once

#include <string>

// Lists the directory of path (every entry whose status can be read and that
// is not a directory, hidden files included), sorts the names naturally and
// gives directory + "/" + the name after (next) or before the file's own.
// False when the file is not listed or has no such neighbour.
bool neighbourFile(const char *path, bool next, std::string *out);
