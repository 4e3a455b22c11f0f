#include "toolkit/backend/theme.h"

#include <cstdlib>

#include "toolkit/backend/app.h"

void style_file_load()
{
    App *app = g_app;
    std::string path1, path2;
    app_config_path(path1, "qz-ruv-style.conf");
    StyleFileResult r {};
    if (!app->configDir.empty())
        r = theme_read_style_file(path1.c_str());
    if (!r.found) {
        path2 = app_user_config_home();
        if (!path2.empty()) {
            if (path2.back() != '/')
                path2 += '/';
            path2 += "qz-ruv-style.conf";
            r = theme_read_style_file(path2.c_str());
        }
    }
    if (!r.found)
        return;
    if (r.hasFont)
        app->defaultFontText = r.font;
    if (r.hasIconTheme)
        app->iconTheme = r.iconTheme;
}

void theme_convert()
{
    if (g_app && g_app->ops.rgb_to_pixel && g_app->backend)
        theme_convert_with(g_app->ops.rgb_to_pixel);
}
