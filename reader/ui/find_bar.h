// The find bar below the page view: a text field, previous and next
// buttons and a notice. Finding steps through the matches of the open
// document, shows the page of each and highlights it; at either end it
// wraps round with a notice, and a text that is not there is reported in
// the bar, where the focus stays.
#pragma once

#include <cstdint>

struct MainWindow;
struct TextSpan;
struct Widget;

// Widget id of the bar and of its parts.
enum : int {
    FIND_BAR = 200,
    FIND_FIELD = 201,
    FIND_PREVIOUS = 202,
    FIND_NEXT = 203,
    FIND_NOTICE = 204,
};

// Creates the hidden bar as the next child of the main window.
Widget *createFindBar(MainWindow *win);
// Shows the bar and puts the focus into its text field.
void openFindBar();
// Hides the bar; the highlight goes with it.
void closeFindBar();
// The next (forward) or previous match of the bar's text. With an empty
// text the bar is opened instead.
void findStep(bool forward);
// The match shown for the open document, if any.
bool findBarMatch(TextSpan *span);
// The bar's notice, "" when there is none.
const char *findBarNotice();
