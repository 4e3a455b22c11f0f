// Room for the items of a very long source line: made once for the whole
// line rather than by doubling as its characters are read, and backed by
// huge pages, since a line of hundreds of thousands of characters would
// otherwise fault in and copy its items several times over.
#pragma once

#include <cstddef>

struct LayoutContext;

// The line is about to take count more items at the record at the cursor.
// When they do not fit and the line is already long, makes room for every
// character of the rest of the line.
void lineRoomFor(LayoutContext &ctx, size_t count);
