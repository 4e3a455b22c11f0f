// The --columns output of yomite-render: the laid-out book as one JSON
// object a line per column.
#pragma once

#include <cstdio>

struct PageList;

// Prints the columns of the open document of the reader state, laid out
// into list. Returns false when the output could not be written.
bool printColumns(PageList *list, std::FILE *out);
