/*
 * Turns pointer, key and focus events into at most one running press per button.
 * abstract_button_event sends each event to its handler, the handlers begin and finish a press
 * through start_press and end_press, and those call the family's actions. The shared state is
 * pressing and pressKey: together they tell whether a press runs and which input owns it, so a
 * different key or the other input can neither start a second press nor end the first.
 */
#include "toolkit/widgets/abstract_button.h"

namespace {

constexpr uint32_t KEYSYM_SPACE = 0x20, KEYSYM_KP_SPACE = 0xff80;

constexpr int PRESSED_BY_POINTER = -1;

bool acts_at_once(AbstractButton *b) { return b->actions->actsAtOnce && b->actions->actsAtOnce(b); }

void start_press(AbstractButton *b, int key)
{
    b->pressing = true;
    b->pressKey = key;
    b->actions->pressStarted(b);
}

void end_press(AbstractButton *b, bool released)
{
    // A press from the keyboard takes no grab, so only a grab held by this button is given up.
    if (widget_get_grab() == b)
        widget_ungrab_pointer();
    // The fields are reset before pressEnded runs: a focus loss caused by that callback then finds
    // no press and does not end it twice.
    b->pressing = false;
    b->pressKey = PRESSED_BY_POINTER;
    b->actions->pressEnded(b, released);
}

int on_pointer(AbstractButton *b, const EventPointer *p)
{
    if (pointer_is_press(p, MOUSE_BUTTON_LEFT) && !b->pressing) {
        widget_set_focus_redraw(b);
        // Acting at once leaves pressing false and takes no grab, so the release that follows is
        // not handled here.
        if (acts_at_once(b))
            return 1;
        widget_grab_pointer(b);
        start_press(b, PRESSED_BY_POINTER);
        return 1;
    }
    if (pointer_is_release(p, MOUSE_BUTTON_LEFT) && b->pressing && b->pressKey == PRESSED_BY_POINTER) {
        end_press(b, true);
        return 1;
    }
    return 0;
}

int on_key_press(AbstractButton *b, const EventKey *k)
{
    if (b->actions->isPressKey(k->key) && !b->pressing) {
        if (!acts_at_once(b))
            start_press(b, static_cast<int>(k->key));
        return 1;
    }
    return widget_move_focus_by_arrow(b, k->key) ? 1 : 0;
}

int on_key_release(AbstractButton *b, const EventKey *k)
{
    // The pointer's -1 is ruled out before the cast, which would turn it into the keysym
    // 0xffffffff.
    if (b->pressing && b->pressKey != PRESSED_BY_POINTER && static_cast<uint32_t>(b->pressKey) == k->key) {
        end_press(b, true);
        return 1;
    }
    return 0;
}

} // namespace

bool abstract_button_is_space(uint32_t keysym) { return keysym == KEYSYM_SPACE || keysym == KEYSYM_KP_SPACE; }

bool abstract_button_is_space_or_return(uint32_t keysym)
{
    return abstract_button_is_space(keysym) || keysym == KEYSYM_RETURN || keysym == KEYSYM_KP_ENTER;
}

void abstract_button_init(AbstractButton *b, const AbstractButtonActions *actions)
{
    // Only the pointer is kept, so the table must outlive the button. actsAtOnce may be null; the
    // other three are called unchecked.
    b->actions = actions;
    b->pressing = false;
    b->pressKey = PRESSED_BY_POINTER;
    b->stateFlags |= WIDGET_STATE_TAKE_FOCUS;
    b->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_KEY;
    b->onEvent = abstract_button_event;
}

int abstract_button_event(Widget *w, Event *ev)
{
    auto *b = static_cast<AbstractButton *>(w);
    switch (ev->type) {
    case EVENT_POINTER: return on_pointer(b, static_cast<EventPointer *>(ev));
    case EVENT_KEY_PRESS: return on_key_press(b, static_cast<EventKey *>(ev));
    case EVENT_KEY_RELEASE: return on_key_release(b, static_cast<EventKey *>(ev));
    case EVENT_FOCUS:
        if (static_cast<EventFocus *>(ev)->lost && b->pressing)
            end_press(b, false);
        widget_redraw(w);
        return 1;
    default: return 0;
    }
}
