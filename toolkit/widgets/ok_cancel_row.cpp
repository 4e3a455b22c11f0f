// The row of OK and Cancel buttons at the bottom of dialogs.
#include "toolkit/base/tr_table.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"

Container *ok_cancel_row_new(Widget *parent, uint32_t packed_padding)
{
    Container *row = hbox_new(parent, 4, LAYOUT_ALIGN_RIGHT, 0);
    if (!row)
        return nullptr;
    container_set_padding_packed(row, packed_padding);
    Button *ok = button_new(row, DIALOG_ID_OK, 0, 0, 0, tr_group_text(TR_GROUP_TOOLKIT, TR_TOOLKIT_OK));
    button_new(row, DIALOG_ID_CANCEL, 0, 0, 0, tr_group_text(TR_GROUP_TOOLKIT, TR_TOOLKIT_CANCEL));
    if (ok)
        ok->stateFlags |= WIDGET_STATE_DEFAULT_BUTTON;
    return row;
}
