// The page toolbar: four image buttons and the page slider between them.
#pragma once

struct MainWindow;
struct Widget;

// Creates the toolbar as the window's last child and stores it and its
// slider in the window.
Widget *createPageToolbar(MainWindow *win);

// The 15x15 one-bit pictures of the four buttons, two bytes per row, least
// significant bit leftmost; index 0 last page, 1 next, 2 previous, 3 first.
const unsigned char *toolbarPicture(int index);
constexpr int TOOLBAR_PICTURE_SIZE = 15;
