// Font files mapped once per process and shared by their faces.
#include "toolkit/graphics/font_file.h"

#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files mapped so far, by locale path; an entry lives as long as a face
// holds it. Fonts may be opened from more than one thread.
std::mutex table_lock;
std::map<std::string, std::weak_ptr<FontFile>> table;

long long modified_ns(const struct stat &st)
{
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool same_file(const FontFile &f, const struct stat &st)
{
    return f.device == st.st_dev && f.inode == st.st_ino && f.length == st.st_size && f.modified_ns == modified_ns(st);
}

std::shared_ptr<FontFile> map_file(int fd, const struct stat &st)
{
    if (!S_ISREG(st.st_mode) || st.st_size <= 0)
        return nullptr;
    const size_t size = static_cast<size_t>(st.st_size);
    void *data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED)
        return nullptr;
    auto file = std::make_shared<FontFile>();
    file->data = static_cast<const unsigned char *>(data);
    file->size = size;
    file->device = st.st_dev;
    file->inode = st.st_ino;
    file->length = st.st_size;
    file->modified_ns = modified_ns(st);
    return file;
}

} // namespace

FontFile::~FontFile()
{
    if (data)
        munmap(const_cast<unsigned char *>(data), size);
}

std::shared_ptr<FontFile> font_file_share(const std::string &local_path)
{
    const int fd = open(local_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    std::shared_ptr<FontFile> file;
    std::lock_guard<std::mutex> hold(table_lock);
    if (fstat(fd, &st) == 0) {
        auto found = table.find(local_path);
        if (found != table.end())
            file = found->second.lock();
        if (!file || !same_file(*file, st)) {
            file = map_file(fd, st);
            if (file)
                table[local_path] = file;
        }
    }
    close(fd);
    // Forget the files that no face holds any more.
    for (auto it = table.begin(); it != table.end();)
        it = it->second.expired() ? table.erase(it) : std::next(it);
    return file;
}
