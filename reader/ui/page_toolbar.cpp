#include "reader/ui/page_toolbar.h"

#include <array>

#include "reader/ui/main_window.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/slider.h"

namespace {

constexpr int N = TOOLBAR_PICTURE_SIZE;
using Picture = std::array<unsigned char, N * 2>;

// Rows drawn with '#' for set pixels, left to right.
constexpr Picture fromRows(const char *const (&rows)[N])
{
    Picture p {};
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++)
            if (rows[y][x] == '#')
                p[y * 2 + x / 8] = static_cast<unsigned char>(p[y * 2 + x / 8] | (1u << (x % 8)));
    return p;
}

// A bar and a triangle pointing left: to the end of the book.
constexpr const char *const TO_END[N] = {
    "               ", "  ##        #  ", "  ##       ##  ", "  ##      ###  ", "  ##     ####  ",
    "  ##    #####  ", "  ##   ######  ", "  ##  #######  ", "  ##   ######  ", "  ##    #####  ",
    "  ##     ####  ", "  ##      ###  ", "  ##       ##  ", "  ##        #  ", "               ",
};
// An arrow pointing left: the next page.
constexpr const char *const ARROW_LEFT[N] = {
    "               ", "      #        ", "     ##        ", "    ###        ", "   ####        ",
    "  ###########  ", " ############  ", "#############  ", " ############  ", "  ###########  ",
    "   ####        ", "    ###        ", "     ##        ", "      #        ", "               ",
};
// An arrow pointing right: the previous page.
constexpr const char *const ARROW_RIGHT[N] = {
    "               ", "        #      ", "        ##     ", "        ###    ", "        ####   ",
    "  ###########  ", "  ############ ", "  #############", "  ############ ", "  ###########  ",
    "        ####   ", "        ###    ", "        ##     ", "        #      ", "               ",
};
// A triangle pointing right and a bar: to the start of the book.
constexpr const char *const TO_START[N] = {
    "               ", "  #        ##  ", "  ##       ##  ", "  ###      ##  ", "  ####     ##  ",
    "  #####    ##  ", "  ######   ##  ", "  #######  ##  ", "  ######   ##  ", "  #####    ##  ",
    "  ####     ##  ", "  ###      ##  ", "  ##       ##  ", "  #        ##  ", "               ",
};

constexpr Picture PICTURES[4] = {fromRows(TO_END), fromRows(ARROW_LEFT), fromRows(ARROW_RIGHT), fromRows(TO_START)};

void addButton(Widget *bar, int id, int picture)
{
    BitmapButton *b = bitmap_button_new(bar, id, 0, 0);
    if (!b)
        return;
    bitmap_button_set_image(b, PICTURES[picture].data(), 0, N, N);
    // Pointer-only buttons: the keyboard focus would let Space or Return
    // jump through the book from a button the reader never chose.
    b->stateFlags &= ~WIDGET_STATE_TAKE_FOCUS;
}

} // namespace

const unsigned char *toolbarPicture(int index) { return index >= 0 && index < 4 ? PICTURES[index].data() : nullptr; }

Widget *createPageToolbar(MainWindow *win)
{
    Container *bar = hbox_new(win, 5, LAYOUT_EXPAND_W | LAYOUT_FILL_W, 0);
    if (!bar)
        return nullptr;
    container_set_padding(bar, 3);
    addButton(bar, TOOLBAR_LAST, 0);
    addButton(bar, TOOLBAR_NEXT, 1);
    win->slider = slider_new(bar, TOOLBAR_SLIDER, LAYOUT_EXPAND_W | LAYOUT_FILL_W | LAYOUT_CENTER_V, 0, 0);
    addButton(bar, TOOLBAR_PREV, 2);
    addButton(bar, TOOLBAR_FIRST, 3);
    if (win->slider) {
        slider_set_status(win->slider, 0, 1, 0);
        widget_enable(win->slider, 0);
    }
    win->pageToolbar = bar;
    return bar;
}
