// The clipboard calls of the widgets, handed to the display backend.
#include "toolkit/widgets/clipboard.h"

#include "toolkit/backend/app.h"

bool clipboard_set_text(const char *text, int64_t len)
{
    return text && g_app && g_app->ops.clipboard_set_text && g_app->ops.clipboard_set_text(text, len);
}

void clipboard_release()
{
    if (g_app && g_app->ops.clipboard_release)
        g_app->ops.clipboard_release();
}

int clipboard_get_text(Str *out)
{
    if (!out || !g_app || !g_app->ops.clipboard_get_text)
        return CLIPBOARD_NO_OWNER;
    return g_app->ops.clipboard_get_text(out);
}
