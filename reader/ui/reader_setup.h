// The reader's start-up and shutdown pieces around ReaderState: its style,
// page list, shortcut table and emphasis-mark font, and the fonts the style
// opens its fonts with.
#pragma once

struct FontSystem;
struct StyleFontEnv;

// createReaderState, then the empty style and page list, the shortcut table
// of the main menu and the kenten font from the data directory (a missing
// one is no error). readerFonts is the reader's own font system. False when
// an allocation fails (everything made is released again).
bool setupReaderState(FontSystem *readerFonts, const char *dataDir);
// Releases the style, the page list and the kenten font, then the record.
void teardownReaderState();

// What the current style's fonts are opened with.
const StyleFontEnv *readerFontEnv();
