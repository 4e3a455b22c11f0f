/*
 * Runs the file dialog with an extra row for choosing the encoding. An EncodingRow is shared by
 * the hooks: one fills its combo box, the other stores the choice when the dialog is confirmed,
 * and askOpenFile passes it to the caller.
 */
#include "reader/ui/open_dialog.h"

#include "reader/core/encoding.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label.h"

namespace {

constexpr int TR_GROUP_OPEN = 1;
constexpr int TR_ENCODING = 0, TR_AUTOMATIC = 1;
constexpr int ENCODING_COMBO = 200;
// Label and pattern alternate, separated by tabs.
constexpr const char *OPEN_FILTERS = "all files\t*\ttext file (*.txt)\t*.txt\tzip file (*.zip)\t*.zip";

struct EncodingRow {
    ComboBox *combo = nullptr;
    int chosen = ENCODING_AUTO;
};

const char *openText(int id)
{
    const char *text = tr_group_text(TR_GROUP_OPEN, id);
    return text ? text : "";
}

// The row under the file list: its label and the six choices, each item
// carrying its encoding code; detection is chosen first.
void buildEncodingRow(Window *, Container *body, void *user)
{
    auto *row = static_cast<EncodingRow *>(user);
    Container *box = hbox_new(body, 4, LAYOUT_FILL_W, 0);
    if (!box)
        return;
    label_new(box, LAYOUT_CENTER_V, 0, 0, openText(TR_ENCODING));
    row->combo = combo_new(box, ENCODING_COMBO, LAYOUT_CENTER_V, 0, 0);
    if (!row->combo)
        return;
    combo_add_item_copy(row->combo, openText(TR_AUTOMATIC), ENCODING_AUTO);
    // Automatic detection takes position 0, so encoding 0 sits at position 1; each item therefore
    // carries its own code.
    for (int e = 0; e < ENCODING_COUNT; e++)
        combo_add_item(row->combo, encodingDisplayName(e), e);
    combo_set_width_from_items(row->combo);
    combo_set_selected(row->combo, 0);
}

// The combo box goes with the dialog, so its choice is read on OK.
bool takeEncoding(bool ok, void *user)
{
    auto *row = static_cast<EncodingRow *>(user);
    if (ok && row->combo)
        if (const ListItem *item = combo_get_selected_item(row->combo))
            row->chosen = static_cast<int>(item->param);
    return true;
}

} // namespace

bool askOpenFile(Window *parent, const char *initialDir, Str *path, int *encoding)
{
    EncodingRow row;
    const FileDialogHooks hooks {buildEncodingRow, nullptr, takeEncoding, &row};
    // When the dialog gives no file, the caller's encoding is left unchanged.
    if (!file_dialog_run(parent, FILE_DIALOG_OPEN, OPEN_FILTERS, 0, initialDir, 0, path, nullptr, &hooks))
        return false;
    *encoding = row.chosen;
    return true;
}
