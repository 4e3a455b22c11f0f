// The file dialog's row icons: 0 a file, 1 a folder, 16 x 16 each.
#pragma once

struct ImageList;

enum : int { FILE_ICON_FILE = 0, FILE_ICON_FOLDER = 1 };

// Made on first use and kept for the program's life.
const ImageList *file_dialog_icons();
