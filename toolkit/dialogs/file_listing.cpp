#include "toolkit/dialogs/file_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/str.h"
#include "toolkit/base/unicode.h"

namespace {

struct DirCloser {
    void operator()(DIR *d) const { closedir(d); }
};

bool pattern_matches(const std::string &name, const std::vector<std::string> &patterns)
{
    if (patterns.empty())
        return true;
    for (const std::string &p : patterns)
        if (str_match(name.c_str(), p.c_str(), true))
            return true;
    return false;
}

bool valid_utf8(const std::string &s)
{
    const char *p = s.c_str(), *end = p + s.size();
    while (p < end) {
        uint32_t cp = 0;
        const char *next = nullptr;
        if (utf8_decode(p, end - p, &cp, &next) < 0 || cp == 0)
            return false;
        p = next;
    }
    return true;
}

// Valid UTF-8 runs kept, every other byte as \xNN.
std::string escaped_utf8(const std::string &s)
{
    std::string out;
    const char *p = s.c_str(), *end = p + s.size();
    while (p < end) {
        uint32_t cp = 0;
        const char *next = nullptr;
        if (utf8_decode(p, end - p, &cp, &next) >= 0 && cp != 0) {
            out.append(p, next);
            p = next;
            continue;
        }
        char buf[8];
        snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(*p));
        out += buf;
        p++;
    }
    return out;
}

} // namespace

std::string file_name_display(const std::string &name, bool *valid)
{
    int64_t n = 0;
    char *converted = conv_locale_to_utf8(name.data(), static_cast<int64_t>(name.size()), &n);
    std::string utf8 = converted ? std::string(converted, static_cast<size_t>(n)) : name;
    mem_free(converted);
    const bool ok = converted && valid_utf8(utf8);
    if (valid)
        *valid = ok;
    return ok ? utf8 : escaped_utf8(name);
}

bool file_name_to_locale(const std::string &utf8, std::string *out)
{
    int64_t n = 0;
    char *converted = conv_utf8_to_locale(utf8.data(), static_cast<int64_t>(utf8.size()), &n);
    if (!converted)
        return false;
    out->assign(converted, static_cast<size_t>(n));
    mem_free(converted);
    return true;
}

bool file_listing_read(const std::string &directory, const ListingOptions &options, std::vector<FileEntry> *out,
                       std::string *error)
{
    out->clear();
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) {
        if (error)
            *error = strerror(errno);
        return false;
    }
    if (directory != "/") {
        FileEntry up;
        up.name = up.display = "..";
        up.kind = FILE_ENTRY_PARENT;
        out->push_back(up);
    }
    const std::string prefix = directory == "/" ? "/" : directory + "/";
    std::string path;
    while (dirent *e = readdir(dir.get())) {
        const char *name = e->d_name;
        if (!strcmp(name, ".") || !strcmp(name, ".."))
            continue;
        if (name[0] == '.' && !options.showHidden)
            continue;
        FileEntry fe;
        fe.name = name;
        path = prefix + fe.name;
        struct stat st { };
        // Following links; a dangling link or a loop lists as a file of
        // unknown size from the link itself.
        if (stat(path.c_str(), &st) == 0) {
            fe.kind = S_ISDIR(st.st_mode) ? FILE_ENTRY_DIRECTORY : FILE_ENTRY_FILE;
            fe.size = fe.kind == FILE_ENTRY_FILE ? static_cast<int64_t>(st.st_size) : -1;
            fe.mtime = static_cast<int64_t>(st.st_mtime);
        } else if (lstat(path.c_str(), &st) == 0) {
            fe.mtime = static_cast<int64_t>(st.st_mtime);
        } else {
            continue; // gone since it was read
        }
        if (fe.kind == FILE_ENTRY_FILE && (options.directoriesOnly || !pattern_matches(fe.name, options.patterns)))
            continue;
        fe.display = file_name_display(fe.name, &fe.nameValid);
        out->push_back(std::move(fe));
    }
    return true;
}

void file_listing_sort(std::vector<FileEntry> *entries, int column, bool descending)
{
    std::stable_sort(entries->begin(), entries->end(), [column, descending](const FileEntry &a, const FileEntry &b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        int c = 0;
        if (column == FILE_SORT_SIZE && a.kind == FILE_ENTRY_FILE)
            c = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
        else if (column == FILE_SORT_DATE)
            c = a.mtime < b.mtime ? -1 : a.mtime > b.mtime ? 1 : 0;
        if (c != 0)
            return descending ? c > 0 : c < 0;
        c = str_compare_natural(a.display.c_str(), b.display.c_str());
        return (descending && column == FILE_SORT_NAME) ? c > 0 : c < 0;
    });
}

std::string file_size_text(int64_t size)
{
    if (size < 0)
        return "";
    char buf[48];
    if (size <= 1023) {
        snprintf(buf, sizeof buf, "%d byte", static_cast<int>(size));
        return buf;
    }
    const uint64_t ten = static_cast<uint64_t>(size) * 10;
    const char *unit = "GiB";
    uint64_t v = ten >> 30;
    if (size <= 0xFFFFF) {
        unit = "KiB";
        v = ten >> 10;
    } else if (size <= 0x3FFFFFFF) {
        unit = "MiB";
        v = ten >> 20;
    }
    snprintf(buf, sizeof buf, "%llu.%llu %s", static_cast<unsigned long long>(v / 10),
             static_cast<unsigned long long>(v % 10), unit);
    return buf;
}

std::string file_date_text(int64_t mtime)
{
    const time_t t = static_cast<time_t>(mtime);
    struct tm tm { };
    if (!localtime_r(&t, &tm))
        return "";
    char buf[32];
    strftime(buf, sizeof buf, "%Y/%m/%d %H:%M", &tm);
    return buf;
}
