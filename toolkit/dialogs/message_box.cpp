#include "toolkit/dialogs/message_box.h"

#include <string>

#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/tr_table.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label.h"

namespace {

struct ButtonDef {
    uint32_t bit;
    int textId;
    char key;
};

// In the order they are shown, left to right.
constexpr ButtonDef BUTTONS[] = {
    {MB_SAVE, TR_TOOLKIT_SAVE, 'S'},   {MB_DONT_SAVE, TR_TOOLKIT_DONT_SAVE, 'U'},
    {MB_YES, TR_TOOLKIT_YES, 'Y'},     {MB_NO, TR_TOOLKIT_NO, 'N'},
    {MB_OK, TR_TOOLKIT_OK, 'O'},       {MB_CANCEL, TR_TOOLKIT_CANCEL, 'C'},
    {MB_ABORT, TR_TOOLKIT_ABORT, 'A'},
};
constexpr int CHECK_TEXT_ID = 8;

struct MessageBox : Window {
    uint32_t buttons;
    CheckButton *check;
    Button *keyPressed; // shown pressed by its access key
    uint32_t pressedKey;
    int (*buttonEvent)(Widget *, Event *);
    int (*checkEvent)(Widget *, Event *);
};

uint32_t upper_letter(uint32_t keysym)
{
    if (keysym >= 'a' && keysym <= 'z')
        return keysym - 'a' + 'A';
    if (keysym >= 'A' && keysym <= 'Z')
        return keysym;
    return 0;
}

void finish(MessageBox *mb, uint32_t bit)
{
    uint32_t result = bit;
    if (mb->check && check_is_checked(mb->check))
        result |= MB_CHECK;
    dialog_end(mb, result);
}

void press_hook(Button *b)
{
    auto *mb = static_cast<MessageBox *>(b->window);
    finish(mb, static_cast<uint32_t>(b->id));
}

Button *button_for_key(MessageBox *mb, uint32_t letter)
{
    for (const ButtonDef &s : BUTTONS)
        if ((mb->buttons & s.bit) && static_cast<uint32_t>(s.key) == letter)
            return widget_as<Button>(widget_find_by_id(mb, static_cast<int>(s.bit)));
    return nullptr;
}

// Letters that are access keys of shown buttons; true when handled.
bool access_key(MessageBox *mb, Event *ev)
{
    if (ev->type != EVENT_KEY_PRESS && ev->type != EVENT_KEY_RELEASE)
        return false;
    const uint32_t letter = upper_letter(static_cast<EventKey *>(ev)->key);
    if (!letter)
        return false;
    if (ev->type == EVENT_KEY_PRESS) {
        Button *b = button_for_key(mb, letter);
        if (!b)
            return false;
        if (mb->keyPressed && mb->keyPressed != b) {
            mb->keyPressed->state &= ~BUTTON_STATE_DRAWN_PRESSED;
            widget_redraw(mb->keyPressed);
        }
        b->state |= BUTTON_STATE_DRAWN_PRESSED;
        widget_redraw(b);
        mb->keyPressed = b;
        mb->pressedKey = letter;
        return true;
    }
    if (!mb->keyPressed || mb->pressedKey != letter)
        return false;
    Button *b = mb->keyPressed;
    b->state &= ~BUTTON_STATE_DRAWN_PRESSED;
    widget_redraw(b);
    mb->keyPressed = nullptr;
    finish(mb, static_cast<uint32_t>(b->id));
    return true;
}

int child_event(Widget *w, Event *ev)
{
    auto *mb = static_cast<MessageBox *>(w->window);
    if (access_key(mb, ev))
        return 1;
    int (*original)(Widget *, Event *) = w == mb->check ? mb->checkEvent : mb->buttonEvent;
    return original ? original(w, ev) : 0;
}

int box_event(Widget *w, Event *ev)
{
    if (access_key(static_cast<MessageBox *>(w), ev))
        return 1;
    return dialog_default_handler(w, ev);
}

std::string g_label;

} // namespace

const char *message_box_button_label(uint32_t bit)
{
    g_label.clear();
    for (const ButtonDef &s : BUTTONS)
        if (s.bit == bit) {
            g_label = tr_group_text(TR_GROUP_TOOLKIT, s.textId);
            g_label += '(';
            g_label += s.key;
            g_label += ')';
        }
    return g_label.c_str();
}

uint32_t message_box(Window *parent, const char *title, const char *text, uint32_t buttons, uint32_t default_button)
{
    auto *mb = dialog_create<MessageBox>(parent, WINDOW_STYLE_TITLE | WINDOW_STYLE_CLOSE |
                                                     WINDOW_STYLE_TAB_MOVES_FOCUS | WINDOW_STYLE_NO_RESIZE);
    if (!mb)
        return 0;
    window_init_layout(mb);
    mb->buttons = buttons;
    mb->onEvent = box_event;
    window_set_title(mb, title ? title : "");

    Container *content = vbox_new(mb, 12, LAYOUT_FILL, 0);
    if (content)
        container_set_padding(content, 12);
    Widget *box = content ? static_cast<Widget *>(content) : mb;
    label_new(box, 0, 0, LABEL_OWN_TEXT, text ? text : "");
    if (buttons & MB_CHECK) {
        mb->check =
            check_new(box, 0, 0, 0, CHECK_STYLE_OWN_TEXT, tr_group_text(TR_GROUP_TOOLKIT, CHECK_TEXT_ID), false);
        if (mb->check) {
            mb->checkEvent = mb->check->onEvent;
            mb->check->onEvent = child_event;
        }
    }
    Container *row = hbox_new(box, 6, LAYOUT_CENTER_H, 0);
    Button *focus = nullptr;
    for (const ButtonDef &s : BUTTONS) {
        if (!(buttons & s.bit) || !row)
            continue;
        Button *b =
            button_new(row, static_cast<int>(s.bit), 0, 0, BUTTON_STYLE_OWN_TEXT, message_box_button_label(s.bit));
        if (!b)
            continue;
        button_set_press_hook(b, press_hook);
        mb->buttonEvent = b->onEvent;
        b->onEvent = child_event;
        if (s.bit == default_button) {
            focus = b;
            b->stateFlags |= WIDGET_STATE_DEFAULT_BUTTON;
        }
    }
    // Centred over the parent; a window manager may place it otherwise.
    if (parent && (parent->winState & WINDOW_MAPPED)) {
        app_recalc_hints();
        const int w = widget_layout_hint(mb, 0), h = widget_layout_hint(mb, 1);
        WindowState ps {};
        window_get_state(parent, &ps);
        WindowState st {ps.x + (parent->width - w) / 2, ps.y + (parent->height - h) / 2, w, h, 0, 0,
                        WINDOW_STATE_POSITION};
        window_apply_state(mb, &st);
    }
    window_show_initial(mb);
    if (focus)
        widget_set_focus(focus);
    return static_cast<uint32_t>(dialog_run(mb, true));
}

uint32_t message_info(Window *parent, const char *text) { return message_box(parent, "message", text, MB_OK, MB_OK); }

uint32_t message_error(Window *parent, const char *text) { return message_box(parent, "error", text, MB_OK, MB_OK); }

uint32_t message_error_tr(Window *parent, int group, int id) { return message_error(parent, tr_group_text(group, id)); }
