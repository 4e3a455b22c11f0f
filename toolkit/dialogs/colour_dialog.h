// The colour dialog: a preview, the HSV picker and linked sliders and number
// fields for H, S, V, R, G and B.
#pragma once

#include <cstdint>

struct Window;

// Control ids: the picker, the sliders (H, S, V, R, G, B) and the fields.
enum : int {
    COLOUR_DIALOG_PICKER = 100,
    COLOUR_DIALOG_SLIDER = 200, // + row
    COLOUR_DIALOG_FIELD = 300,  // + row
};

// Runs modally; true on OK with *colour (0xRRGGBB) set to the one shown.
// Cancel, Escape and the close button leave it unchanged.
bool colour_dialog_run(Window *parent, uint32_t *colour);
// Makes colour buttons with the dialog style run this dialog.
void colour_dialog_install();
