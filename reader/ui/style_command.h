// The style settings command: the dialog over the main window, then the
// book laid out again or redrawn as the dialog asks and the style submenu
// made from the saved list.
#pragma once

void openStyleSettings();
