/*
 * Gives the first child the full area and takes over its hint, or 1 by 1 without a child.
 */
#include "toolkit/widgets/child_fill.h"

#include "toolkit/widgets/widget_tree.h"

void child_fill_layout(Widget *w)
{
    if (w->firstChild)
        widget_set_geometry(w->firstChild, 0, 0, w->width, w->height);
}

void child_fill_hint(Widget *w)
{
    w->hintWidth = w->firstChild ? widget_layout_hint(w->firstChild, 0) : 1;
    w->hintHeight = w->firstChild ? widget_layout_hint(w->firstChild, 1) : 1;
}
