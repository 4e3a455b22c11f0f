// Atomic writing of settings files: temporary file, flush, rename.
#include "toolkit/base/settings_writer.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Creates a new, empty file beside path with a name no one else uses.
int createTemp(const std::string &path, std::string &tempPath)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        tempPath = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(tempCounter++);
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the durable rename durable too: flushes the directory entry.
void syncDirectoryOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
