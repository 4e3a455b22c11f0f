// The application data directory and the per-user configuration directory.
#include <cstdlib>
#include <cstring>

#include "toolkit/backend/app.h"
#include "toolkit/base/config_home.h"
#include "toolkit/base/dir.h"
#include "toolkit/base/file.h"
#include "toolkit/base/result.h"
#include "toolkit/base/str.h"

namespace {

void join(std::string &out, const std::string &dir, const char *name)
{
    out = dir;
    if (!out.empty() && out.back() != '/')
        out += '/';
    out += name ? name : "";
}

// The temporary Str is freed on both outcomes, and out is written only when program_path succeeds.
bool executable_path(std::string &out)
{
    Str s {};
    bool ok = program_path(&s);
    if (ok)
        out = s.c_str();
    str_free(&s);
    return ok;
}

} // namespace

std::string app_user_config_home() { return config_home(); }

void app_set_data_dir(const char *relpath)
{
    App *app = g_app;
    // The environment variable wins over relpath and is stored exactly as given, without realpath.
    if (const char *env = getenv("RUV_APPDATADIR")) {
        app->dataDir = env;
        app->hasDataDir = true;
        return;
    }
    std::string exe;
    if (!executable_path(exe))
        return;
    size_t slash = exe.rfind('/');
    exe.erase(slash == std::string::npos ? 0 : slash);
    std::string joined = exe + "/" + (relpath ? relpath : "");
    // realpath resolves links and ".." parts: "/opt/x/bin" joined with "../share" becomes
    // "/opt/x/share". It returns null for a path that does not exist, and then the joined text is
    // kept as it is. The result is malloc'd, so it is freed here; free accepts the null.
    char *real = realpath(joined.c_str(), nullptr);
    app->dataDir = real ? real : joined;
    free(real);
    app->hasDataDir = true;
}

void app_set_config_dir(const char *relpath) { g_app->configDir = config_dir_resolve(relpath, true); }

// The pointer leads into g_app->configDir, so it holds only until that string is changed or
// destroyed. Null stands for no application or no directory.
const char *app_get_config_dir() { return g_app && !g_app->configDir.empty() ? g_app->configDir.c_str() : nullptr; }

void app_config_path(std::string &out, const char *name) { join(out, g_app->configDir, name); }

void app_data_path(std::string &out, const char *name) { join(out, g_app->dataDir, name); }

void app_config_path(Str *out, const char *name)
{
    std::string s;
    app_config_path(s, name);
    str_set(out, s.c_str());
}

void app_data_path(Str *out, const char *name)
{
    std::string s;
    app_data_path(s, name);
    str_set(out, s.c_str());
}

std::string app_resolve_data_path(const char *path)
{
    // A leading "!/" marks a path below the data directory: with dataDir "/opt/x", "!/icons/a.png"
    // gives "/opt/x/icons/a.png". Other paths come back unchanged, and null becomes an empty
    // string.
    if (path && path[0] == '!' && path[1] == '/') {
        std::string out;
        app_data_path(out, path + 2);
        return out;
    }
    return path ? path : "";
}

int app_make_config_dir(const char *subpath)
{
    if (!g_app || g_app->configDir.empty())
        return RESULT_FAILED;
    std::string path;
    if (subpath)
        app_config_path(path, subpath);
    else
        path = g_app->configDir;
    return dir_create_path(path.c_str(), 0755);
}
