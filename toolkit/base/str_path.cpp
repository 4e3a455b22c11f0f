/*
 * Takes apart, edits and resolves file paths held as UTF-8 text, with "/" as the separator. Most
 * functions copy their input into a local std::string, cut or extend that, and store the result
 * through one helper, so the output may be the same Str the input came from. The name and
 * extension functions share two index helpers, which keeps their idea of an extension the same.
 * The functions that combine several steps work on temporary Strs and write the output last.
 */
#include "toolkit/base/str.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Index of the file name part of path.
size_t name_start(const std::string &path)
{
    // A path ending in "/" gives its full length, which makes the file name empty.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Index of the extension's "." in path, or npos.
size_t ext_dot(const std::string &path)
{
    size_t start = name_start(path);
    size_t dot = path.rfind('.');
    // A dot in a directory name or at the start of the file name begins no extension: "a.d/file"
    // and ".profile" have none.
    if (dot == std::string::npos || dot <= start)
        return std::string::npos;
    return dot;
}

bool set_bytes(Str *out, const std::string &bytes)
{
    if (bytes.empty())
        return str_set_n(out, nullptr, 0);
    return str_set_n(out, bytes.data(), static_cast<int64_t>(bytes.size()));
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool str_path_dir(Str *out, const char *path)
{
    std::string p = path ? path : "";
    size_t slash = p.rfind('/');
    return set_bytes(out, slash == std::string::npos ? std::string() : p.substr(0, slash));
}

bool str_path_file_name(Str *out, const char *path)
{
    std::string p = path ? path : "";
    return set_bytes(out, p.substr(name_start(p)));
}

bool str_path_base_name(Str *out, const char *path)
{
    std::string p = path ? path : "";
    size_t start = name_start(p);
    size_t dot = ext_dot(p);
    // "a/b.tar.gz" gives "b.tar", as only the last dot counts.
    return set_bytes(out, p.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
}

bool str_path_ext(Str *out, const char *path)
{
    std::string p = path ? path : "";
    size_t dot = ext_dot(p);
    // The dot is left out here, while str_path_split_ext keeps it in ext.
    return set_bytes(out, dot == std::string::npos ? std::string() : p.substr(dot + 1));
}

bool str_path_split_ext(Str *base, Str *ext, const char *path)
{
    std::string p = path ? path : "";
    size_t dot = ext_dot(p);
    if (dot == std::string::npos)
        return set_bytes(base, p) && set_bytes(ext, std::string());
    // Joining the two parts gives the path again: "a/b.txt" splits into "a/b" and ".txt".
    return set_bytes(base, p.substr(0, dot)) && set_bytes(ext, p.substr(dot));
}

bool str_path_has_ext(const Str *s, const char *ext)
{
    if (str_is_empty(s) || !ext)
        return false;
    size_t n = std::strlen(ext);
    // Room for the dot is needed too; this also keeps tail[-1] inside the buffer.
    if (static_cast<size_t>(s->len) < n + 1)
        return false;
    const char *tail = s->buf + s->len - n;
    if (tail[-1] != '.')
        return false;
    for (size_t i = 0; i < n; i++)
        if (fold(tail[i]) != fold(ext[i]))
            return false;
    return true;
}

bool str_path_replace_ext(Str *s, const char *ext)
{
    std::string p = s->c_str();
    size_t dot = ext_dot(p);
    // A path without an extension just gains one: with "png", both "a/b.txt" and "a/b" become
    // "a/b.png".
    if (dot != std::string::npos)
        p.erase(dot);
    p += '.';
    Str e {};
    str_set(&e, ext);
    p += e.c_str();
    str_free(&e);
    return set_bytes(s, p);
}

bool str_path_append(Str *s, const char *name)
{
    std::string p = s->c_str();
    // An empty path gets no slash, so appending to it gives the bare name and not a path from the
    // root.
    if (!p.empty() && p.back() != '/')
        p += '/';
    if (name)
        p += name;
    return set_bytes(s, p);
}

bool str_path_prepend_dir(Str *s, const char *dir)
{
    std::string p = dir ? dir : "";
    p += '/';
    p += s->c_str();
    return set_bytes(s, p);
}

void str_path_remove_trailing_slash(Str *s)
{
    // Takes off one slash at most and leaves "/" alone. The length and the ending zero must change
    // together.
    if (!str_is_empty(s) && s->len > 1 && s->buf[s->len - 1] == '/')
        s->buf[--s->len] = 0;
}

void str_path_parent(Str *s)
{
    str_path_remove_trailing_slash(s);
    int slash = str_find_last_byte(s, '/');
    if (slash < 0)
        return;
    // The root keeps its slash: "/a/b/" becomes "/a", "/a" becomes "/", and "/" stays. A name
    // without a slash is left unchanged.
    int keep = slash == 0 ? 1 : slash;
    s->len = keep;
    s->buf[keep] = 0;
}

bool str_path_is_root(const Str *s) { return str_is_empty(s) || str_equals(s, "/"); }

bool str_path_home(Str *out)
{
    // The environment holds bytes in the locale's encoding, hence the conversion below. An unset
    // HOME gives an empty text, not a failure.
    const char *home = std::getenv("HOME");
    if (!home)
        return str_set_n(out, nullptr, 0);
    return str_set_locale(out, home, -1);
}

bool str_path_home_plus(Str *out, const char *rel)
{
    Str home {};
    // The result is kept in ok so that home is freed on both outcomes.
    bool ok = str_path_home(&home);
    std::string p = home.c_str();
    str_free(&home);
    p += '/';
    if (rel)
        p += rel;
    return ok && set_bytes(out, p);
}

bool str_path_expand_tilde(Str *s)
{
    if (str_is_empty(s) || s->buf[0] != '~')
        return true;
    Str home {};
    bool ok = str_path_home(&home);
    std::string p = home.c_str();
    str_free(&home);
    // With HOME set to "/home/u", "~/x" becomes "/home/u/x".
    p += s->buf + 1;
    return ok && set_bytes(s, p);
}

bool str_path_temp_dir(Str *out) { return str_set(out, "/tmp"); }

bool str_path_absolute(Str *s)
{
    if (str_is_empty(s))
        return false;
    char *local = conv_utf8_to_locale(s->buf, s->len, nullptr);
    if (!local)
        return false;
    // realpath resolves symbolic links and fails for a path that does not exist; s then keeps its
    // old text.
    char *resolved = realpath(local, nullptr);
    mem_free(local);
    if (!resolved)
        return false;
    Str tmp {};
    bool ok = str_set_locale(&tmp, resolved, -1);
    // realpath allocates with malloc, so its result goes to free and not to mem_free.
    std::free(resolved);
    if (ok)
        ok = str_copy(s, &tmp);
    str_free(&tmp);
    return ok;
}

bool str_path_dir_plus_name(Str *out, const char *file, const char *name)
{
    Str dir {};
    // With file "a/b.txt" and name "c.png" the result is "a/c.png". The chain stops at the first
    // failure, before out is touched.
    bool ok = str_path_dir(&dir, file) && str_path_append(&dir, name) && str_copy(out, &dir);
    str_free(&dir);
    return ok;
}

bool str_path_in_dir_with_ext(Str *out, const char *dir, const char *file, const char *ext)
{
    Str name {}, path {};
    // "out", "x/pic.jpg" and "png" give "out/pic.png".
    bool ok = str_path_file_name(&name, file) && str_path_replace_ext(&name, ext) && str_set(&path, dir) &&
              str_path_append(&path, name.c_str()) && str_copy(out, &path);
    str_free(&name);
    str_free(&path);
    return ok;
}
