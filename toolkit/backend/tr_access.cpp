// Translated texts: the current and saved group and the lookups.
#include "toolkit/backend/tr_access.h"

#include "toolkit/backend/app.h"

void tr_set_group(int group)
{
    if (g_app)
        g_app->trGroup = group;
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

int tr_current_group() { return g_app ? g_app->trGroup : -1; }

const char *tr_text(int id) { return tr_group_text(tr_current_group(), id); }

const char *tr_group_text(int, int) { return ""; }
