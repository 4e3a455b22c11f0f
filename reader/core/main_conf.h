// main.conf: the reader's user settings between runs (window states, view
// flags, recent files, button actions, shortcut keys, tools, the style name,
// directories). Read once at start-up, written anew at shutdown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "reader/core/reader_state.h"

struct IniReader;

constexpr const char *MAIN_CONF_FILE = "main.conf";
constexpr int MAIN_CONF_VERSION = 2;

// The file dialog keeps its own group in main.conf; the toolkit reads and
// writes it. Either hook may be none.
struct MainConfHooks {
    void (*readFileDialog)(IniReader *ini) = nullptr;
    void (*writeFileDialog)(FILE *fp) = nullptr;
};

// What reading gives besides the ReaderState fields.
struct MainConfRead {
    int32_t mainWindowState[READER_WINDOW_STATE_VALUES] = {}; // all zero: fit to the page
    std::string styleName = "default";
    bool reopenLast = true; // "reopenlast": a start without a file opens the newest recent file
};

// Reads main.conf of configDir into readerState and out. A missing file, a
// wrong "ver" or malformed values give the defaults; never fails. The
// shortcut table must exist already. The recent files read are remembered
// for telling another instance's changes apart when writing.
void readMainConf(const char *configDir, MainConfRead *out, const MainConfHooks *hooks);

// What writing takes besides the ReaderState fields.
struct MainConfWrite {
    const int32_t *mainWindowState = nullptr;     // 7 values; none writes zeros
    const int32_t *bookmarkWindowState = nullptr; // 7 values; none: readerState's
    const char *styleName = nullptr;              // none: "default"
    bool reopenLast = true;
};

// Writes main.conf of configDir anew through the atomic settings writer.
// False when the file could not be written (the old one is then unchanged).
// The recent files are merged with what another instance wrote to the file
// since this run read it (see recent_merge.h), under the directory's
// settings lock; the merged list becomes readerState's. Entries that would
// break their line (a line break, a tab in the path) are left out.
bool writeMainConf(const char *configDir, const MainConfWrite &in, const MainConfHooks *hooks);

// "%d,%d,%d,%d,%d,%d,%d" of seven window-state values; reading accepts the
// text only when it holds exactly seven numbers.
std::string windowStateText(const int32_t *values);
bool windowStateFromText(const char *text, int32_t *values);

// The range of saved window states as read: positions inside X's 16-bit
// coordinates, sizes from 1 to 8192 (wider than an 8K screen; a window image
// is allocated for the size, so a huge one would take gigabytes), and only
// the three known flag bits. The window system's work area narrows them further.
constexpr int32_t WINDOW_STATE_MAX_POSITION = 32767;
constexpr int32_t WINDOW_STATE_MAX_SIZE = 8192;
constexpr int32_t WINDOW_STATE_FLAGS = 0x07; // position valid, maximised, full-screen
// Brings the seven values inside those ranges; all zeros (no saved state)
// stay as they are.
void windowStateClamp(int32_t *values);
