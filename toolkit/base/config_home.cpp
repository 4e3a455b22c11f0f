#include "toolkit/base/config_home.h"

#include <cstdlib>

#include <unistd.h>

#include "toolkit/base/file.h"
#include "toolkit/base/message.h"

namespace {

// The configuration base in the home directory: a relative path the program
// names that starts with it is one under the XDG base.
constexpr const char HOME_CONFIG[] = ".config/";

std::string joined(const std::string &dir, const std::string &name)
{
    std::string out = dir;
    if (!out.empty() && out.back() != '/')
        out += '/';
    return out + name;
}

// Whether a directory could be made at path or already is one that can be
// written to: the nearest existing component must be a writable directory.
bool can_make_or_write(std::string p)
{
    while (!p.empty()) {
        if (access(p.c_str(), F_OK) == 0)
            return file_is_directory(p.c_str()) && access(p.c_str(), W_OK | X_OK) == 0;
        size_t slash = p.find_last_of('/');
        if (slash == std::string::npos)
            return false;
        p.erase(slash == 0 ? 1 : slash);
    }
    return false;
}

// The value of XDG_CONFIG_HOME when it can serve as the base directory; a
// relative one is ignored, as the base directory rules ask.
std::string xdg_config_home(bool warn)
{
    const char *env = getenv("XDG_CONFIG_HOME");
    if (!env || !*env)
        return {};
    if (env[0] != '/') {
        if (warn)
            msg_warning("XDG_CONFIG_HOME \"%s\" is not an absolute path; it is ignored\n", env);
        return {};
    }
    return env;
}

} // namespace

std::string config_home()
{
    std::string base = xdg_config_home(false);
    if (!base.empty())
        return base;
    const char *home = getenv("HOME");
    return home ? joined(home, ".config") : std::string();
}

std::string config_dir_resolve(const char *relpath, bool warn)
{
    const std::string rel = relpath ? relpath : "";
    const char *home = getenv("HOME");
    const std::string in_home = home ? joined(home, rel) : rel;
    if (rel.compare(0, sizeof HOME_CONFIG - 1, HOME_CONFIG) != 0)
        return in_home;
    const std::string base = xdg_config_home(warn);
    if (base.empty())
        return in_home;
    const std::string xdg = joined(base, rel.substr(sizeof HOME_CONFIG - 1));
    if (xdg == in_home || file_is_directory(xdg.c_str()))
        return xdg;
    if (home && file_is_directory(in_home.c_str()))
        return in_home; // the settings kept there so far stay in use
    if (can_make_or_write(xdg))
        return xdg;
    if (warn)
        msg_warning("XDG_CONFIG_HOME: \"%s\" cannot be created; \"%s\" is used instead\n", xdg.c_str(),
                    in_home.c_str());
    return in_home;
}
