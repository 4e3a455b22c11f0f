// The HSV picker of the colour dialog: a saturation/value square for the
// current hue beside a hue bar, each with a marker that the pointer drags.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/widgets/widget_tree.h"

struct PixBuf;

enum : int {
    HSV_NOTIFY_HUE = 0,    // colour, hue
    HSV_NOTIFY_SQUARE = 1, // colour
};

constexpr uint32_t WIDGET_KIND_HSV_PICKER = 0x1a0;

struct PixBufDeleter {
    void operator()(PixBuf *pb) const;
};

struct HsvPicker : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_HSV_PICKER;
    int side = 0;                                 // S
    std::unique_ptr<PixBuf, PixBufDeleter> image; // (S + 19) x S, in the window's pixel format
    bool imageStale = true;
    int hue = 0;              // 0..359
    int markX = 0, markY = 0; // in the square: saturation, 1 - value
    int hueY = 0;             // marker row on the hue bar
    uint32_t colour = 0;      // 0xRRGGBB
    int pressState = 0;       // 0 none, 1 hue bar, 2 square
};

HsvPicker *hsv_picker_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, int side);
void hsv_picker_set_rgb(HsvPicker *p, uint32_t rgb);
void hsv_picker_set_hue(HsvPicker *p, int hue);
// s and v as fractions 0..1.
void hsv_picker_set_sv(HsvPicker *p, double s, double v);
// Hue 0..360, saturation and value 0..1.
void hsv_picker_get_hsv(const HsvPicker *p, double *h, double *s, double *v);

// Integer HSV to 0xRRGGBB: hue 0..359, saturation and value 0..255.
uint32_t hsv_to_rgb(int hue, int sat, int val);
