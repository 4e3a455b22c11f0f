// Font files mapped once per process and shared by every face opened from
// them, in any font system, so that a second set of fonts from the same file
// neither maps it again nor faults its pages in again.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <sys/types.h>

// A read-only mapping of a whole font file.
struct FontFile {
    const unsigned char *data = nullptr;
    size_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    off_t length = 0;
    long long modified_ns = 0;
    FontFile() = default;
    FontFile(const FontFile &) = delete;
    FontFile &operator=(const FontFile &) = delete;
    ~FontFile();
};

// The mapping of the file at a locale path: the one already shared when the
// file is unchanged since (same inode, size and modification time), else a
// new one. None when the file cannot be opened, is empty or cannot be mapped.
std::shared_ptr<FontFile> font_file_share(const std::string &local_path);
