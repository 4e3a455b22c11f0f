#include "toolkit/backend/tr_access.h"

#include <string>

#include "toolkit/backend/app.h"
#include "toolkit/base/message.h"
#include "toolkit/base/tr_table.h"

void app_load_translation(const uint8_t *builtin, size_t size, const char *language, const char *file_name)
{
    App *app = g_app;
    tr_table_free(app->trBuiltin);
    tr_table_free(app->trLoaded);
    app->trBuiltin = builtin ? tr_table_wrap(builtin, size) : nullptr;
    app->trLoaded = nullptr;
    if (app->optTrfile) {
        app->trLoaded = tr_table_load(app->optTrfile);
        // The user named this file: say so when it cannot be used.
        if (!app->trLoaded)
            msg_warning("translation file \"%s\" is not a readable translation table; built-in texts are used\n",
                        app->optTrfile);
        return;
    }
    std::string dir;
    app_data_path(dir, file_name ? file_name : "");
    app->trLoaded = tr_table_load_for_language(dir.c_str(), language);
}

void tr_set_group(int group)
{
    App *app = g_app;
    if (!app)
        return;
    if (app->trBuiltin)
        tr_table_select_group(app->trBuiltin, group);
    if (app->trLoaded)
        tr_table_select_group(app->trLoaded, group);
    app->trGroup = group;
}

void tr_save_group()
{
    if (g_app)
        g_app->trSavedGroup = g_app->trGroup;
}

void tr_restore_group()
{
    if (!g_app || g_app->trSavedGroup == -1)
        return;
    tr_set_group(g_app->trSavedGroup);
    g_app->trSavedGroup = -1;
}

const char *tr_text(int id)
{
    App *app = g_app;
    if (!app)
        return "";
    const char *t = app->trLoaded ? tr_table_text(app->trLoaded, id) : nullptr;
    if (!t && app->trBuiltin)
        t = tr_table_text(app->trBuiltin, id);
    return t ? t : "";
}

const char *tr_group_text(int group, int id)
{
    App *app = g_app;
    if (!app)
        return "";
    const char *t = app->trLoaded ? tr_table_group_text(app->trLoaded, group, id) : nullptr;
    if (!t && app->trBuiltin)
        t = tr_table_group_text(app->trBuiltin, group, id);
    return t ? t : "";
}
