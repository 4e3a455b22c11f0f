// Layout and hint of a widget that wraps one child filling it (a list view
// around its scroll area, a property list around its list view).
#pragma once

struct Widget;

// The first child takes the whole widget.
void child_fill_layout(Widget *w);
// The widget's hint is its first child's.
void child_fill_hint(Widget *w);
