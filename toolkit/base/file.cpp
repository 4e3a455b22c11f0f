/*
 * Opens, measures and reads files, and answers questions about paths. Reading by path goes through
 * open_read, which accepts regular files only; open_sized adds the size limit for callers that
 * need the length up front. The Fd guard closes descriptors on early returns, and a function that
 * hands one on must empty the guard first. Text lines are cut in place inside one loaded block,
 * and the small stream readers at the end return 0 for success and 1 for failure.
 */
#include "toolkit/base/file.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/binary.h"
#include "toolkit/base/local_path.h"
#include "toolkit/base/result.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __FreeBSD__
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

namespace {

// 2147483648 bytes: a file of exactly this size is refused, one byte less is accepted.
constexpr int64_t FILE_SIZE_LIMIT = int64_t {1} << 31;

// Closes a descriptor when it goes out of scope unless released by close_now.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) { }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Lets the caller see a failing close. The member is emptied first so the destructor cannot
    // close the same number again, which might by then belong to another file.
    bool close_now()
    {
        int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

FileOpenFailure failure_of_errno(int err)
{
    switch (err) {
    case ENOENT:
    // ENOTDIR means a component before the last is not a directory, so nothing can exist at the
    // path.
    case ENOTDIR: return FILE_OPEN_NOT_FOUND;
    case EACCES:
    case EPERM: return FILE_OPEN_DENIED;
    case EISDIR: return FILE_OPEN_DIRECTORY;
    case ENXIO:
    case ENODEV: return FILE_OPEN_NOT_REGULAR;
    default: return FILE_OPEN_OTHER;
    }
}

// Opens a regular file for reading. O_NONBLOCK keeps open() from waiting for
// the writer of a FIFO or for a device; once the file is known to be regular
// the flag is cleared again, so reads stay ordinary.
int open_read(const char *path, int *code, FileOpenFailure *why = nullptr)
{
    LocalPath local(path);
    if (!local.get()) {
        *code = RESULT_NO_MEMORY;
        return -1;
    }
    FileOpenFailure failure = FILE_OPEN_OK;
    int fd;
    // A signal can interrupt open before it finishes; only that error is retried.
    do
        fd = ::open(local.get(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    struct stat st;
    if (fd < 0) {
        // errno is read straight after open, before another call can change it.
        failure = failure_of_errno(errno);
    } else if (fstat(fd, &st) != 0) {
        failure = FILE_OPEN_OTHER;
    } else if (!S_ISREG(st.st_mode)) {
        failure = S_ISDIR(st.st_mode) ? FILE_OPEN_DIRECTORY : FILE_OPEN_NOT_REGULAR;
    } else {
        // The other status flags are read and written back, so only O_NONBLOCK changes.
        const int flags = fcntl(fd, F_GETFL);
        if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
            failure = FILE_OPEN_OTHER;
    }
    if (failure != FILE_OPEN_OK) {
        if (fd >= 0)
            ::close(fd);
        *code = RESULT_CANNOT_OPEN;
        if (why)
            *why = failure;
        return -1;
    }
    return fd;
}

// open_read and the file's size, refused at FILE_SIZE_LIMIT: the
// descriptor, or -1 with *code set (RESULT_TOO_LARGE among them).
int open_sized(const char *path, int64_t *size, int *code, FileOpenFailure *why)
{
    // open_read writes *why only when opening fails, so it is preset here. Failures such as
    // RESULT_TOO_LARGE leave it at FILE_OPEN_OK, and the returned code tells the reason.
    if (why)
        *why = FILE_OPEN_OK;
    Fd fd(open_read(path, code, why));
    if (fd.fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd.fd, &st) != 0) {
        *code = RESULT_READ_ERROR;
        return -1;
    }
    if (st.st_size >= FILE_SIZE_LIMIT) {
        *code = RESULT_TOO_LARGE;
        return -1;
    }
    *size = st.st_size;
    const int kept = fd.fd;
    // Emptying the guard passes ownership to the caller; otherwise the destructor would close the
    // descriptor being returned.
    fd.fd = -1;
    return kept;
}

// "r" and "rb" count as read modes; "r+" does not, since it also writes.
bool is_read_mode(const char *mode) { return mode[0] == 'r' && !std::strchr(mode, '+'); }

// Reads n bytes, from the file position or, when offset is not negative,
// from offset; RESULT_OK, RESULT_READ_ERROR or RESULT_TOO_SHORT.
int read_full(int fd, uint8_t *buf, int64_t n, int64_t offset = -1)
{
    int64_t done = 0;
    // A single read may deliver less than asked, so the loop goes on until n bytes are in.
    while (done < n) {
        const auto want = static_cast<size_t>(n - done);
        // pread leaves the file position alone, so reads at an offset do not disturb each other.
        ssize_t r = offset < 0 ? ::read(fd, buf + done, want)
                               : ::pread(fd, buf + done, want, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return RESULT_READ_ERROR;
        }
        // The end came before n bytes, for instance because the file shrank after its size was
        // taken.
        if (r == 0)
            return RESULT_TOO_SHORT;
        done += r;
    }
    return RESULT_OK;
}

void fill_info(const struct stat &st, FileInfo *info)
{
    // Keeps the nine permission bits and drops the file type, set-id and sticky bits.
    info->mode = static_cast<uint32_t>(st.st_mode) & 0777u;
    info->type = 0;
    if (S_ISREG(st.st_mode))
        info->type |= FILE_TYPE_REGULAR;
    if (S_ISDIR(st.st_mode))
        info->type |= FILE_TYPE_DIRECTORY;
    if (S_ISLNK(st.st_mode))
        info->type |= FILE_TYPE_SYMLINK;
    info->size = st.st_size;
    info->atime = st.st_atime;
    info->mtime = st.st_mtime;
}

} // namespace

FILE *file_open(const char *path, const char *mode)
{
    if (!mode)
        return nullptr;
    // Plain reading gets the regular-file check of open_read; modes that write go straight to
    // fopen.
    if (is_read_mode(mode)) {
        int code = RESULT_OK;
        int fd = open_read(path, &code);
        if (fd < 0)
            return nullptr;
        FILE *f = fdopen(fd, mode);
        // On success the stream owns the descriptor and fclose closes it; on failure it is still
        // ours to close.
        if (!f)
            ::close(fd);
        return f;
    }
    LocalPath local(path);
    if (!local.get())
        return nullptr;
    return std::fopen(local.get(), mode);
}

int file_read_all(const char *path, int flags, uint8_t **data, int64_t *size, FileOpenFailure *why)
{
    *data = nullptr;
    *size = 0;
    int64_t n = 0;
    int code = RESULT_OK;
    Fd fd(open_sized(path, &n, &code, why));
    if (fd.fd < 0)
        return code;
    if (n <= 0) {
        if (!(flags & FILE_READ_ALLOW_EMPTY))
            return RESULT_EMPTY;
        // An allowed empty file yields one zero byte and size 1, with or without
        // FILE_READ_TERMINATE, so the caller gets a real block to free.
        auto *one = static_cast<uint8_t *>(mem_alloc_zero(1));
        if (!one)
            return RESULT_NO_MEMORY;
        if (!fd.close_now()) {
            mem_free(one);
            return RESULT_READ_ERROR;
        }
        *data = one;
        *size = 1;
        return RESULT_OK;
    }
    // The added zero is counted in *size: a 10-byte file read with FILE_READ_TERMINATE gives 11.
    int64_t total = n + ((flags & FILE_READ_TERMINATE) ? 1 : 0);
    auto *buf = static_cast<uint8_t *>(mem_alloc(static_cast<size_t>(total)));
    if (!buf)
        return RESULT_NO_MEMORY;
    code = read_full(fd.fd, buf, n);
    if (code == RESULT_OK && !fd.close_now())
        code = RESULT_READ_ERROR;
    if (code != RESULT_OK) {
        mem_free(buf);
        return code;
    }
    if (flags & FILE_READ_TERMINATE)
        buf[n] = 0;
    *data = buf;
    *size = total;
    return RESULT_OK;
}

FilePieces::~FilePieces()
{
    if (fd >= 0)
        ::close(fd);
}

int file_pieces_open(FilePieces *file, const char *path, FileOpenFailure *why)
{
    int64_t n = 0;
    int code = RESULT_OK;
    Fd fd(open_sized(path, &n, &code, why));
    if (fd.fd < 0)
        return code;
    if (n <= 0)
        return RESULT_EMPTY;
    // The previous descriptor is closed only once the new file is open and not empty, so a failed
    // call leaves the object as it was.
    if (file->fd >= 0)
        ::close(file->fd);
    file->fd = fd.fd;
    file->size = n;
    fd.fd = -1;
    return RESULT_OK;
}

int file_pieces_read(const FilePieces &file, int64_t offset, void *buf, int64_t n)
{
    // A negative offset must be stopped here because read_full takes it to mean the current
    // position.
    if (file.fd < 0 || offset < 0 || n < 0)
        return RESULT_READ_ERROR;
    return read_full(file.fd, static_cast<uint8_t *>(buf), n, offset);
}

int file_read_head(const char *path, void *buf, int64_t n)
{
    int code = RESULT_OK;
    Fd fd(open_read(path, &code));
    if (fd.fd < 0)
        return code;
    if (n <= 0)
        return RESULT_OK;
    // A file shorter than n gives RESULT_TOO_SHORT, with the bytes that were there already in buf.
    return read_full(fd.fd, static_cast<uint8_t *>(buf), n);
}

int text_lines_open(TextLines *lines, const char *path)
{
    *lines = TextLines {};
    // Both flags together guarantee a final zero byte, which text_lines_next leaves out of its
    // range. An empty file has size 1, so its range is empty and no line comes out.
    return file_read_all(path, FILE_READ_TERMINATE | FILE_READ_ALLOW_EMPTY, &lines->data, &lines->size);
}

// Returns the next non-empty line as a pointer into the loaded block, valid until text_lines_free.
// Line ends are overwritten with zeros, so the block no longer holds the original text.
char *text_lines_next(TextLines *lines)
{
    if (!lines->data)
        return nullptr;
    // The last byte is the added zero byte; lines live before it.
    int64_t end = lines->size - 1;
    auto *d = reinterpret_cast<char *>(lines->data);
    while (lines->cursor < end) {
        int64_t start = lines->cursor;
        int64_t p = start;
        while (p < end && d[p] != '\n' && d[p] != '\r')
            p++;
        int64_t next = p;
        if (p < end) {
            // "\r\n" counts as one line end and a lone "\r" or "\n" as another. For "a\r\n\nb" the
            // cursor goes from 0 to 3, then 4, then 5, returning "a" and "b".
            next = p + (d[p] == '\r' && p + 1 < end && d[p + 1] == '\n' ? 2 : 1);
            std::memset(d + p, 0, static_cast<size_t>(next - p));
        }
        lines->cursor = next;
        // Empty lines are passed over, so counting calls does not give line numbers.
        if (p > start)
            return d + start;
    }
    return nullptr;
}

void text_lines_free(TextLines *lines)
{
    mem_free(lines->data);
    *lines = TextLines {};
}

bool file_info(const char *path, FileInfo *info)
{
    LocalPath local(path);
    struct stat st;
    // stat follows symbolic links, so the result describes the target.
    if (!local.get() || stat(local.get(), &st) != 0)
        return false;
    fill_info(st, info);
    return true;
}

bool file_is_regular(const char *path)
{
    FileInfo info;
    return file_info(path, &info) && (info.type & FILE_TYPE_REGULAR);
}

bool file_is_directory(const char *path)
{
    FileInfo info;
    return file_info(path, &info) && (info.type & FILE_TYPE_DIRECTORY);
}

bool program_path(Str *out)
{
    char buf[4096];
#ifdef __FreeBSD__
    // The -1 selects the calling process.
    int mib[4] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
    size_t len = 2048;
    if (sysctl(mib, 4, buf, &len, nullptr, 0) != 0 || len == 0)
        return false;
    buf[len < sizeof buf ? len : sizeof buf - 1] = 0;
    return str_set_locale(out, buf, -1);
#else
    // readlink adds no terminator, so one byte of the buffer is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return false;
    buf[n] = 0;
    return str_set_locale(out, buf, n);
#endif
}

int file_read_u8(FILE *f, uint8_t *value)
{
    // Kept as an int so that EOF stays distinct from the byte 0xFF.
    int c = std::fgetc(f);
    if (c == EOF)
        return 1;
    *value = static_cast<uint8_t>(c);
    return 0;
}

int file_read_u32_le(FILE *f, uint32_t *value)
{
    uint8_t b[4];
    // A short read returns before *value is touched, though the bytes read are gone from the
    // stream.
    if (std::fread(b, 1, 4, f) != 4)
        return 1;
    *value = read_u32_le(b);
    return 0;
}

int file_read_u32_be(FILE *f, uint32_t *value)
{
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return 1;
    *value = read_u32_be(b);
    return 0;
}

// Compares the next bytes of the stream with magic. A mismatch leaves the stream past the bytes
// read, so a caller trying several must seek back between them. A null or empty magic fails
// without reading.
int file_read_magic(FILE *f, const char *magic)
{
    size_t n = magic ? std::strlen(magic) : 0;
    if (n == 0)
        return 1;
    char buf[64];
    size_t done = 0;
    while (done < n) {
        // Works through a fixed buffer, so a magic of any length fits: 100 bytes are compared as
        // 64 and then 36.
        size_t take = n - done < sizeof buf ? n - done : sizeof buf;
        if (std::fread(buf, 1, take, f) != take || std::memcmp(buf, magic + done, take) != 0)
            return 1;
        done += take;
    }
    return 0;
}
