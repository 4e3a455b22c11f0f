// Decoded illustrations kept between draws: a page is drawn again on every
// expose and page turn, and inflating and decoding its picture each time
// would freeze the window for as long as a large picture takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Image;

// The decoded bytes the cache holds at most; the newest picture is kept
// even when it alone is larger.
constexpr size_t ILLUSTRATION_CACHE_BYTES = size_t(96) << 20;
constexpr size_t ILLUSTRATION_CACHE_ENTRIES = 16;

// A file's identity for the cache: its path and what tells a changed file
// apart (size and modification time); empty path when it cannot be looked at.
struct IllustrationSource {
    std::string file;   // the file read: the archive or the picture itself
    std::string member; // the archive member; empty for a plain file
    int64_t size = -1;
    int64_t modified = 0; // nanoseconds
};

// Looks up file (UTF-8) for member (empty: none).
IllustrationSource illustrationSourceOf(const std::string &file, const std::string &member);

using SharedImage = std::shared_ptr<const Image>;

// The decoded picture of source, loading it with load (owned result, none
// on failure) when it is not kept. A failure is kept as well, so a broken
// member is not inflated again at every draw either.
SharedImage illustrationCacheGet(const IllustrationSource &source, const std::function<Image *()> &load);
// Drops every kept picture.
void illustrationCacheClear();
// How many pictures are kept and their decoded bytes.
size_t illustrationCacheCount();
size_t illustrationCacheBytes();
