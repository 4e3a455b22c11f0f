// Text size from the keyboard: the current style's page fonts one step
// larger or smaller, or back to the size the style had before the first
// step; the book laid out again at the same place and the sizes saved.
#pragma once

#include <cstdint>

struct AccelTable;

// command is CMD_ZOOM_IN, CMD_ZOOM_OUT or CMD_ZOOM_RESET; others are ignored.
void zoomText(int32_t command);
// The other keys every reader zooms with (Ctrl+Shift++, Ctrl+=, the keypad
// plus and minus), where the table left them free.
void addZoomKeys(AccelTable *table);
