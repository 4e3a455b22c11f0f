// The rows of the file dialog: one directory read into entries with their
// kind, size and time, names converted from the locale's character set for
// display, filtered by patterns, sorted and formatted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int {
    FILE_ENTRY_PARENT = 0, // ".."
    FILE_ENTRY_DIRECTORY = 1,
    FILE_ENTRY_FILE = 2,
};

struct FileEntry {
    std::string name;      // as the file system holds it (the locale's bytes)
    std::string display;   // UTF-8; bytes that do not convert are shown as \xNN
    bool nameValid = true; // display is the name itself, converted
    int kind = FILE_ENTRY_FILE;
    int64_t size = -1; // -1 unknown (status unreadable: a dangling link, a loop)
    int64_t mtime = 0; // seconds
};

struct ListingOptions {
    bool showHidden = false;
    bool directoriesOnly = false;
    std::vector<std::string> patterns; // empty: every file
};

// Reads directory (locale bytes). False, with errno's text in *error, when
// it cannot be opened; the ".." row is added unless directory is "/".
bool file_listing_read(const std::string &directory, const ListingOptions &options, std::vector<FileEntry> *out,
                       std::string *error);

enum : int { FILE_SORT_NAME = 0, FILE_SORT_SIZE = 1, FILE_SORT_DATE = 2 };
// ".." first, then directories, then files; within each by the column, then
// by name in natural order.
void file_listing_sort(std::vector<FileEntry> *entries, int column, bool descending);

// "1023 byte", "1.5 KiB", ... with the tenth truncated; empty for unknown.
std::string file_size_text(int64_t size);
// Local time as "%Y/%m/%d %H:%M".
std::string file_date_text(int64_t mtime);
// Locale bytes as UTF-8 for display; *valid false when some bytes had to be
// shown as \xNN.
std::string file_name_display(const std::string &name, bool *valid);
// The UTF-8 text converted to the locale's bytes; false when it cannot be.
bool file_name_to_locale(const std::string &utf8, std::string *out);
