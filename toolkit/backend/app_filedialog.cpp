// The file dialog's remembered state, kept in the application's settings.
#include "toolkit/backend/app_filedialog.h"

#include "toolkit/backend/app.h"
#include "toolkit/base/ini_reader.h"
#include "toolkit/base/ini_writer.h"

void app_filedialog_load(IniReader *ini)
{
    FileDialogState &s = g_app->fileDialogState;
    // The reset comes before the early return, so settings without the group leave zeros and not
    // the values of an earlier load.
    s = FileDialogState {};
    if (!ini || !ini_select_group(ini, "ruv_filedialog"))
        return;
    s.width = static_cast<uint16_t>(ini_get_int(ini, "width", 0));
    s.height = static_cast<uint16_t>(ini_get_int(ini, "height", 0));
    s.sortType = static_cast<uint8_t>(ini_get_int(ini, "sort_type", 0));
    s.flags = static_cast<uint8_t>(ini_get_int(ini, "flags", 0));
}

// Group and key names must stay the same as in app_filedialog_load, or the saved state is not
// found on the next start.
void app_filedialog_save(FILE *fp)
{
    const FileDialogState &s = g_app->fileDialogState;
    ini_put_group(fp, "ruv_filedialog");
    ini_put_int(fp, "width", s.width);
    ini_put_int(fp, "height", s.height);
    ini_put_int(fp, "sort_type", s.sortType);
    ini_put_int(fp, "flags", s.flags);
}
