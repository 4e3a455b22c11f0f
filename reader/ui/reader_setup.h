// The main program's reader session: ReaderSession with the kenten font of
// the data directory, the toolkit's font system for the info font and the
// shortcut table of the main menu.
#pragma once

#include <memory>

class ReaderSession;
struct StyleFontEnv;

// None when the font system, the record or the shortcut table cannot be made
// (nothing is left of it then). A missing kenten font is no error.
std::unique_ptr<ReaderSession> startReaderSession(const char *dataDir);

// What the current style's fonts are opened with: the live session's, or
// no fonts at all without one.
const StyleFontEnv *readerFontEnv();
