// Recent files: the ten entries of ReaderState (path, encoding display name,
// 0-based line, tab-separated), newest first, without gaps or duplicates.
#pragma once

#include <cstdint>
#include <string>

// Stores (path, encoding, line) as the newest entry: an entry with the same
// path moves to the front, otherwise the oldest one is dropped. A path
// holding a tab or a line break is not stored (said once on standard error).
void addRecentFile(const char *path, int encoding, int32_t line);
// With a document open whose entry is slot 0, replaces the line of entry 0
// by the first line of the current page.
void updateRecentLine();

struct RecentFile {
    std::string path;
    int encoding = -1; // -1: detect ("auto" or an unknown name)
    int32_t line = 0;
};
// The fields of entry index; false for an empty slot or a bad index.
bool parseRecentFile(int index, RecentFile *out);
// The index of the entry whose path is exactly path, or -1.
int findRecentFile(const char *path);
// The submenu text of entry index: "%s [%s] %d" of path, encoding name and
// line + 1; empty for an empty slot.
std::string recentMenuText(int index);
// Number of used slots (up to the first empty one).
int recentFileCount();
