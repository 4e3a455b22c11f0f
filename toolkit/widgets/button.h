// Push buttons, arrow, bitmap and colour buttons, check boxes, radio
// buttons and the colour box. Each reports a click as a notification of
// type NOTIFY_CHANGED.
#pragma once

#include <cstdint>

#include "toolkit/widgets/abstract_button.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/widget_tree.h"

// Push button style.
enum : uint32_t {
    BUTTON_STYLE_OWN_TEXT = 0x01,
    BUTTON_STYLE_ON_PRESS = 0x02,
    BUTTON_STYLE_COMPACT_W = 0x04,
    BUTTON_STYLE_COMPACT_H = 0x08,
};

// Button state.
enum : uint32_t {
    BUTTON_STATE_DRAWN_PRESSED = 0x01,
};

struct Button : AbstractButton {
    static constexpr uint32_t KIND = WIDGET_KIND_BUTTON;
    LabelText label;
    uint32_t style;
    uint32_t state;
    void (*pressHook)(Button *);
};

Button *button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                   const char *text);
void button_set_text(Button *b, const char *text);
void button_set_press_hook(Button *b, void (*hook)(Button *));
// The common set-up of push buttons and their variants.
void button_setup(Button *b, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style, const char *text);
// A push button variant of record type T (a Button) and the given kind.
template <class T>
T *button_create(Widget *parent, uint32_t kind, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                 const char *text)
{
    T *b = widget_create<T>(parent, kind);
    if (b)
        button_setup(b, id, layout_flags, packed_margins, style, text);
    return b;
}
// Whether the button looks pressed.
inline bool button_drawn_pressed(const Button *b) { return b->state & BUTTON_STATE_DRAWN_PRESSED; }

// Arrow button style.
enum : uint32_t {
    ARROW_BUTTON_DOWN = 0x01,
    ARROW_BUTTON_UP = 0x02,
    ARROW_BUTTON_LEFT = 0x04,
    ARROW_BUTTON_FONT_SIZE = 0x10,
    ARROW_BUTTON_ON_PRESS = 0x20,
};
Button *arrow_button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);

struct BitmapButton : Button {
    static constexpr uint32_t KIND = WIDGET_KIND_BITMAP_BUTTON;
    const uint8_t *image;
    int imageKind; // 0 1-bit in the text colour, 1 1-bit black on white, 2 2-bit
    int imageWidth, imageHeight;
};
BitmapButton *bitmap_button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins);
void bitmap_button_set_image(BitmapButton *b, const uint8_t *image, int kind, int w, int h);

enum : uint32_t { COLOUR_BUTTON_DIALOG = 0x01 };

struct ColourButton : Button {
    static constexpr uint32_t KIND = WIDGET_KIND_COLOUR_BUTTON;
    uint32_t colourStyle;
    uint32_t colour;
};
ColourButton *colour_button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                                uint32_t colour);
uint32_t colour_button_get(const ColourButton *b);
void colour_button_set(ColourButton *b, uint32_t colour);
// The colour dialog the colour button runs with style COLOUR_BUTTON_DIALOG:
// true with *colour set when the user accepted. The standard dialogs set it.
extern bool (*colour_button_dialog)(Widget *owner, uint32_t *colour);

// Colour box style.
enum : uint32_t {
    COLOUR_BOX_FRAMED = 0x01,
};

struct ColourBox : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_COLOUR_BOX;
    uint32_t style; // COLOUR_BOX_*
    uint32_t colour;
};
ColourBox *colour_box_new(Widget *parent, int hint_w, int hint_h, uint32_t packed_margins, uint32_t style,
                          uint32_t colour);
void colour_box_set(ColourBox *b, uint32_t colour);

// Check button style and state.
enum : uint32_t {
    CHECK_STYLE_OWN_TEXT = 0x01,
    CHECK_STYLE_RADIO = 0x02,
    CHECK_STYLE_GROUP_START = 0x04,
    CHECK_STYLE_PUSH = 0x08,
};
enum : uint32_t {
    CHECK_STATE_CHECKED = 0x01,
    CHECK_STATE_CHANGED = 0x04, // the running press changed the checked state
};

struct CheckButton : AbstractButton {
    static constexpr uint32_t KIND = WIDGET_KIND_CHECK;
    LabelText label;
    uint32_t style;
    uint32_t state;
};

CheckButton *check_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                       const char *text, bool checked);
// check_set requests.
enum : int {
    CHECK_TOGGLE = -1,
    CHECK_OFF = 0,
    CHECK_ON = 1,
};
bool check_set(CheckButton *c, int request);
bool check_is_checked(const CheckButton *c);
void check_set_quiet(CheckButton *c, bool on);
