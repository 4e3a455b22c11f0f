// Widget text: drawing UTF-8 text in a widget's font, and the label text
// model of buttons and labels (lines split at "\n", measured size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/backend/widget.h"

struct PixBuf;

// Draw text at (x, y) (top of the line) in the widget's font; with accel
// the "&" marks are hidden and the access key is underlined. Returns the
// x after the text.
int widget_draw_text(const Widget *w, PixBuf *pb, int x, int y, const char *text, int64_t len, uint32_t rgb,
                     bool accel = false);
int widget_text_width(const Widget *w, const char *text, int64_t len, bool accel = false);

struct LabelLine {
    int offset, length, width;
};

struct LabelText {
    const char *text = nullptr; // owned or the caller's
    std::string owned;
    std::vector<LabelLine> lines; // only for more than one line
    int width = 0, height = 0;
};

enum : int {
    LABEL_ALIGN_RIGHT = 0x01,
    LABEL_ALIGN_CENTRE = 0x02,
};

// Replace the text (copied when own), measure it with the widget's font and
// redraw the widget once it has been laid out.
void label_text_set(LabelText *lt, Widget *w, const char *text, bool own);
// Back to no text.
void label_text_clear(LabelText *lt);
void label_text_draw(const LabelText *lt, const Widget *w, PixBuf *pb, int x, int y, int avail_w, uint32_t rgb,
                     int align);
