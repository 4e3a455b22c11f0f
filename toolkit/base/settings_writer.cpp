// Atomic writing of settings files: temporary file, flush, rename.
#include "toolkit/base/settings_writer.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/message.h"

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

struct SettingsLock {
    int fd;
};

struct SettingsFile {
    std::string path;       // final name, UTF-8
    std::string targetPath; // final name in the locale's character set
    std::string tempPath;   // the file being written, in the locale's character set
    FILE *fp = nullptr;
};

namespace {

std::atomic<unsigned> tempCounter {0};

std::string joinPath(const char *dir, const char *name)
{
    std::string path;
    if (dir && *dir) {
        path = dir;
        if (path.back() != '/')
            path += '/';
    }
    path += name ? name : "";
    return path;
}

constexpr const char *TEMP_INFIX = ".tmp-";
// A temporary file this old is stale whoever made it: a write takes seconds
// at most, and the process id in its name may have been given out again.
constexpr time_t TEMP_STALE_AGE = 60 * 60;

std::string directoryOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id in a temporary file name of ours, base + ".tmp-PID-N";
// -1 for any other name.
long tempOwner(const char *entry, const std::string &base)
{
    const std::string prefix = base + TEMP_INFIX;
    if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0)
        return -1;
    const char *p = entry + prefix.size();
    char *end = nullptr;
    if (*p < '0' || *p > '9')
        return -1;
    const long pid = std::strtol(p, &end, 10);
    if (*end != '-' || end[1] < '0' || end[1] > '9')
        return -1;
    for (p = end + 1; *p; p++)
        if (*p < '0' || *p > '9')
            return -1;
    return pid;
}

bool processRuns(long pid)
{
    if (pid <= 0 || pid > INT32_MAX)
        return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

struct DirClose {
    void operator()(DIR *d) const { closedir(d); }
};

// A program killed while writing, or a write that failed half-way on a full
// disk in a process that was killed before it cleaned up, leaves its
// temporary file behind. Such files of ours beside path are removed: those
// of processes that no longer run, and any old enough to be stale.
void removeStaleTemps(const std::string &path)
{
    const std::string dir = directoryOf(path);
    const std::string base = baseNameOf(path);
    std::unique_ptr<DIR, DirClose> d(opendir(dir.c_str()));
    if (!d)
        return;
    const time_t now = time(nullptr);
    while (const dirent *e = readdir(d.get())) {
        const long pid = tempOwner(e->d_name, base);
        if (pid < 0)
            continue;
        const std::string temp = dir + "/" + e->d_name;
        struct stat st;
        if (lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (!processRuns(pid) || now - st.st_mtime > TEMP_STALE_AGE)
            unlink(temp.c_str());
    }
}

// A settings file without write permission for its owner was made read-only
// on purpose: it is left as it is. The mode bits decide, not access(), which
// grants everything to root.
bool madeReadOnly(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// Creates a new, empty file beside path with a name no one else uses.
int createTemp(const std::string &path, std::string &tempPath)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        tempPath = path + TEMP_INFIX + std::to_string(getpid()) + "-" + std::to_string(tempCounter++);
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the durable rename durable too: flushes the directory entry.
void syncDirectoryOf(const std::string &path)
{
    int fd = open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

SettingsFile *settings_file_create(const char *dir, const char *name)
{
    if (!name || !*name)
        return nullptr;
    auto file = std::make_unique<SettingsFile>();
    file->path = joinPath(dir, name);
    char *local = conv_utf8_to_locale(file->path.c_str(), -1, nullptr);
    if (!local)
        return nullptr;
    file->targetPath = local;
    mem_free(local);
    // A settings file that is a symbolic link stays one: the file it points
    // to is replaced, not the link.
    struct stat lst;
    if (lstat(file->targetPath.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char *real = realpath(file->targetPath.c_str(), nullptr)) {
            file->targetPath = real;
            free(real);
        }
    }
    removeStaleTemps(file->targetPath);
    if (madeReadOnly(file->targetPath)) {
        msg_warning("%s is read-only: the settings of this run are not saved\n", file->path.c_str());
        return nullptr;
    }
    int fd = createTemp(file->targetPath, file->tempPath);
    if (fd < 0)
        return nullptr;
    // A file that already exists keeps its permissions (a private file stays
    // private); a new one gets the usual ones, 0666 less the umask.
    struct stat st;
    if (stat(file->targetPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        fchmod(fd, st.st_mode & 07777);
    file->fp = fdopen(fd, "w");
    if (!file->fp) {
        close(fd);
        unlink(file->tempPath.c_str());
        return nullptr;
    }
    return file.release();
}

FILE *settings_file_stream(SettingsFile *file) { return file ? file->fp : nullptr; }

const char *settings_file_path(const SettingsFile *file) { return file ? file->path.c_str() : nullptr; }

bool settings_file_commit(SettingsFile *file)
{
    if (!file)
        return false;
    std::unique_ptr<SettingsFile> owner(file);
    bool ok = !ferror(file->fp);
    ok = fflush(file->fp) == 0 && ok;
    ok = fsync(fileno(file->fp)) == 0 && ok;
    ok = fclose(file->fp) == 0 && ok;
    file->fp = nullptr;
    if (ok)
        ok = rename(file->tempPath.c_str(), file->targetPath.c_str()) == 0;
    if (!ok) {
        unlink(file->tempPath.c_str());
        return false;
    }
    syncDirectoryOf(file->targetPath);
    return true;
}

void settings_file_discard(SettingsFile *file)
{
    if (!file)
        return;
    std::unique_ptr<SettingsFile> owner(file);
    fclose(file->fp);
    unlink(file->tempPath.c_str());
}

SettingsLock *settings_lock(const char *dir)
{
    char *local = conv_utf8_to_locale(dir && *dir ? dir : ".", -1, nullptr);
    if (!local)
        return nullptr;
    int fd = open(local, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    mem_free(local);
    if (fd < 0)
        return nullptr;
    constexpr int WAIT_STEP_MS = 10;
    constexpr int WAIT_LIMIT_MS = 10000;
    for (int waited = 0;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return new SettingsLock {fd};
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || waited >= WAIT_LIMIT_MS)
            break;
        const struct timespec step = {0, WAIT_STEP_MS * 1000000L};
        nanosleep(&step, nullptr);
        waited += WAIT_STEP_MS;
    }
    close(fd);
    return nullptr;
}

void settings_unlock(SettingsLock *lock)
{
    if (!lock)
        return;
    close(lock->fd); // closing the last descriptor releases the lock
    delete lock;
}
