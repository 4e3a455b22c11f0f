/*
 * Keeps decoded pictures in one process-wide list ordered by use, shared by all threads under a
 * single mutex. A caller builds a key with illustrationSourceOf and passes it with a loader to
 * illustrationCacheGet, which returns the kept picture or decodes, stores and trims. Pictures are
 * handed out as shared pointers, so one that is dropped by trimming or clearing lives on until its
 * last user lets go.
 */
#include "reader/core/illustration_cache.h"

#include <sys/stat.h>

#include <list>
#include <mutex>

#include "toolkit/base/local_path.h"
#include "toolkit/graphics/image.h"

namespace {

struct Entry {
    IllustrationSource source;
    SharedImage image;
    size_t bytes;
};

bool sameSource(const IllustrationSource &a, const IllustrationSource &b)
{
    return a.file == b.file && a.member == b.member && a.size == b.size && a.modified == b.modified;
}

// Widened before multiplying, so the product is not limited to the range of int; a failed load
// counts 0 bytes.
size_t decodedBytes(const Image *image) { return image ? size_t(image->bytes_per_line) * size_t(image->height) : 0; }

// Most recently used first.
struct Cache {
    std::mutex lock;
    std::list<Entry> entries;
    size_t bytes = 0;

    // The caller holds the lock. With the limit at 96 MiB, a lone 100 MiB picture stays until a
    // newer entry is added, and then goes from the back.
    void trim()
    {
        while (entries.size() > 1 &&
               (bytes > ILLUSTRATION_CACHE_BYTES || entries.size() > ILLUSTRATION_CACHE_ENTRIES)) {
            bytes -= entries.back().bytes;
            entries.pop_back();
        }
    }
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

IllustrationSource illustrationSourceOf(const std::string &file, const std::string &member)
{
    IllustrationSource source;
    LocalPath local(file.c_str());
    struct stat st;
    // The empty key returned here makes illustrationCacheGet load without storing.
    if (!local.get() || stat(local.get(), &st) != 0)
        return source;
    source.file = file;
    source.member = member;
    source.size = st.st_size;
    source.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return source;
}

SharedImage illustrationCacheGet(const IllustrationSource &source, const std::function<Image *()> &load)
{
    Cache &c = cache();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
            if (sameSource(it->source, source)) {
                c.entries.splice(c.entries.begin(), c.entries, it);
                return it->image;
            }
        }
    }
    // Decoded outside the lock: another thread's draw need not wait for it.
    SharedImage image(load(), [](const Image *p) { image_free(const_cast<Image *>(p)); });
    if (source.file.empty())
        return image; // nothing to know it by again
    std::lock_guard<std::mutex> hold(c.lock);
    // Two threads may both have missed and decoded; the later one takes the stored picture and its
    // own copy is freed.
    for (const Entry &e : c.entries) {
        if (sameSource(e.source, source))
            return e.image; // decoded meanwhile by another thread
    }
    const size_t bytes = decodedBytes(image.get());
    c.entries.push_front({source, image, bytes});
    c.bytes += bytes;
    c.trim();
    return image;
}

void illustrationCacheClear()
{
    Cache &c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    c.entries.clear();
    c.bytes = 0;
}

size_t illustrationCacheCount()
{
    Cache &c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.entries.size();
}

size_t illustrationCacheBytes()
{
    Cache &c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    return c.bytes;
}
