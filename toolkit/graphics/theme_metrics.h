// The scale of the user interface. Every size the toolkit draws in pixels -
// widget paddings and margins, bars, marks, pictures, and fonts given in
// points - is designed at 96 dots per inch and passes through here, so one
// call of theme_set_scale (made by the display backend from the screen's
// resolution or the "--scale" option) sizes every widget alike. Widgets ask
// theme_px for their fixed sizes; sizes that come from fonts follow by
// themselves.
#pragma once

#include <cstdint>

constexpr double THEME_SCALE_MIN = 1.0;
constexpr double THEME_SCALE_MAX = 4.0;
// The resolution the toolkit's sizes are designed at.
constexpr double THEME_BASE_DPI = 96.0;

// Sets the scale, brought inside THEME_SCALE_MIN..THEME_SCALE_MAX; a value
// that is not a number means 1.
void theme_set_scale(double scale);
double theme_scale();
// The scale for a screen resolution in dots per inch (Xft.dpi), clamped as
// theme_set_scale would: 96 gives 1, 192 gives 2, 0 and absurd values the
// nearest limit.
double theme_scale_for_dpi(double dpi);

// A fixed size designed at 96 dpi, in pixels at the current scale: rounded,
// and never 0 where the designed size was not (a 1-pixel line stays visible).
int theme_px(int px);
// Packed margins (one byte a side) with every side scaled, each at most 255.
uint32_t theme_scale_margins(uint32_t packed);
// The whole factor that pixel pictures (tool bar and menu pictures, check
// marks) are enlarged by: each picture pixel becomes a square of this side,
// which keeps them sharp.
int theme_picture_factor();
// The resolution at which font sizes in points are opened: 96 dpi times
// the scale.
uint32_t theme_font_dpi();
