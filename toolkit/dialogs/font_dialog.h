// The font dialog: family, style, italics, size and unit, rendering details
// and a live preview in horizontal and vertical text.
#pragma once

#include <cstdint>

struct FontInfo;
struct Window;

// Which parts the dialog shows.
enum : uint32_t {
    FONT_DIALOG_STYLE = 0x01,   // style list and italic check
    FONT_DIALOG_SIZE = 0x02,    // size field and unit
    FONT_DIALOG_FILE = 0x04,    // a font file in place of a family
    FONT_DIALOG_PREVIEW = 0x08, // the preview
    FONT_DIALOG_DETAILS = 0x10, // rendering options
};

// Control ids.
enum : int {
    FONT_DIALOG_FAMILIES = 100,
    FONT_DIALOG_STYLES = 101,
    FONT_DIALOG_ITALIC = 102,
    FONT_DIALOG_SIZE_FIELD = 103,
    FONT_DIALOG_UNIT = 104,
    FONT_DIALOG_DETAILS_TOGGLE = 105,
    FONT_DIALOG_DETAILS_LIST = 106,
    FONT_DIALOG_FILE_CHECK = 107,
    FONT_DIALOG_FILE_BUTTON = 108,
    FONT_DIALOG_FILE_PATH = 111,
    FONT_DIALOG_PREVIEW_AREA = 109,
};

// Runs modally; true on OK with *info replaced by the choice.
bool font_dialog_run(Window *parent, uint32_t options, FontInfo *info);
