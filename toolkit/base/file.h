// Whole files, text lines, file status and small binary readers over C file
// streams. Paths are UTF-8 and converted to the locale's character set just
// before each system call. Codes are those of result.h.
#pragma once

#include "toolkit/base/str.h"

#include <cstdint>
#include <cstdio>

// file_read_all flags: add a zero byte after the data; allow an empty file.
constexpr int FILE_READ_TERMINATE = 1;
constexpr int FILE_READ_ALLOW_EMPTY = 2;

// FileInfo type flags.
constexpr uint32_t FILE_TYPE_REGULAR = 1;
constexpr uint32_t FILE_TYPE_DIRECTORY = 2;
constexpr uint32_t FILE_TYPE_SYMLINK = 4;

struct FileInfo {
    uint32_t mode; // permission bits (low 9 bits of the mode)
    uint32_t type; // FILE_TYPE_* flags
    int64_t size;  // bytes
    int64_t atime; // last access, seconds since the epoch
    int64_t mtime; // last modification, seconds since the epoch
};

// Why a file could not be opened for reading.
enum FileOpenFailure : int {
    FILE_OPEN_OK = 0,
    FILE_OPEN_NOT_FOUND,   // no such file, or a folder on the way is missing
    FILE_OPEN_DENIED,      // no permission to read it
    FILE_OPEN_DIRECTORY,   // a directory
    FILE_OPEN_NOT_REGULAR, // a FIFO, a device or a socket
    FILE_OPEN_OTHER,       // any other refusal of the system
};

// Every file the program reads comes from outside: it is opened without
// blocking, so a FIFO or a device never holds the program in open(), and kept
// only when it is a regular file; anything else fails as "cannot open".

// Opens path with the C library's mode string; null on failure. A reading
// mode ("r" without "+") opens only regular files.
FILE *file_open(const char *path, const char *mode);
// Reads a whole file into a new block (mem_free) and its size, which counts
// an added zero byte. Codes: RESULT_NO_MEMORY (also for an unconvertible
// path), RESULT_CANNOT_OPEN (why, when given, tells the reason),
// RESULT_READ_ERROR, RESULT_TOO_SHORT, RESULT_TOO_LARGE (2 GiB or more),
// RESULT_EMPTY (empty and not allowed; allowed, it yields one zero byte of
// size 1). *data is null on failure.
int file_read_all(const char *path, int flags, uint8_t **data, int64_t *size, FileOpenFailure *why = nullptr);
// Reads exactly the first n bytes; RESULT_TOO_SHORT when the file is shorter.
int file_read_head(const char *path, void *buf, int64_t n);

// A regular file read a piece at a time, at any offset, so that a large
// file never has to be held whole; the descriptor closes with the object.
struct FilePieces {
    int fd = -1;
    int64_t size = 0; // bytes when opened
    FilePieces() = default;
    FilePieces(const FilePieces &) = delete;
    FilePieces &operator=(const FilePieces &) = delete;
    ~FilePieces();
};

// Opens path for file_pieces_read. Codes as file_read_all: RESULT_CANNOT_OPEN
// (why tells the reason), RESULT_EMPTY, RESULT_TOO_LARGE (2 GiB or more),
// RESULT_READ_ERROR, RESULT_NO_MEMORY.
int file_pieces_open(FilePieces *file, const char *path, FileOpenFailure *why = nullptr);
// Reads exactly n bytes at offset: RESULT_OK, RESULT_TOO_SHORT when the file
// ends first (it shrank), RESULT_READ_ERROR.
int file_pieces_read(const FilePieces &file, int64_t offset, void *buf, int64_t n);

// A whole text file read for walking its lines.
struct TextLines {
    uint8_t *data;  // zero-terminated contents
    int64_t size;   // bytes including the zero byte
    int64_t cursor; // offset of the next line
};

// file_read_all with both flags into lines.
int text_lines_open(TextLines *lines, const char *path);
// The next non-empty line (terminated in place), or null at the end. Lines
// end at "\n", "\r\n" or a lone "\r".
char *text_lines_next(TextLines *lines);
// Releases the buffer.
void text_lines_free(TextLines *lines);

// The status of path (following symbolic links); false when unreadable.
bool file_info(const char *path, FileInfo *info);
bool file_is_regular(const char *path);
bool file_is_directory(const char *path);

// The absolute path of the running program in UTF-8; false on failure.
bool program_path(Str *out);

// Binary reading from a stream: 0 on success, 1 on a short read.
int file_read_u8(FILE *f, uint8_t *value);
int file_read_u32_le(FILE *f, uint32_t *value);
int file_read_u32_be(FILE *f, uint32_t *value);
// 0 when the next strlen(magic) bytes equal magic; 1 otherwise, also for an
// empty magic.
int file_read_magic(FILE *f, const char *magic);
