// Check boxes, radio buttons, menu marks and arrows.
#include <array>
#include <cstdlib>

#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

// Rows of 16 bits, bit 0 the leftmost pixel, stored low byte first.
const uint8_t CHECK_MARK[9 * 2] = {0x00, 0x02, 0x00, 0x03, 0x80, 0x03, 0xC3, 0x03, 0xE7,
                                   0x01, 0xFF, 0x00, 0x7E, 0x00, 0x3C, 0x00, 0x18, 0x00};
const uint8_t MENU_CHECK[7] = {0x80, 0xC0, 0x60, 0x31, 0x1B, 0x0E, 0x04};
const uint8_t MENU_DOT[5] = {0x0E, 0x1F, 0x1F, 0x1F, 0x0E};

// The two radio images, 2 bits per pixel: 0 frame, 1 mark, 2 transparent,
// 3 face; rows of 4 bytes.
using Radio = std::array<uint8_t, 13 * 4>;

// Works the picture out from row and column ranges, in the packed format described above, so both
// images share one outline and differ only in the mark.
Radio make_radio(bool checked)
{
    Radio img {};
    auto set = [&](int col, int row, int v) {
        uint8_t &b = img[static_cast<size_t>(row * 4 + col / 4)];
        // Clears the pixel's two bits before setting them, so a pixel can be set again. Column 5,
        // for example, is in byte 1 of its row at bit 2.
        b = static_cast<uint8_t>((b & ~(3 << ((col % 4) * 2))) | (v << ((col % 4) * 2)));
    };
    for (int r = 0; r < 13; r++) {
        for (int c = 0; c < 13; c++) {
            int v = 2;
            if (r == 0 || r == 12)
                v = c >= 2 && c <= 10 ? 0 : 2;
            else if (r == 1 || r == 11)
                v = c == 1 || c == 11 ? 0 : c > 1 && c < 11 ? 3 : 2;
            else
                v = c == 0 || c == 12 ? 0 : 3;
            // The mark replaces the face in a 7 by 7 area centred on column 6, row 6, with its
            // four corner pixels left as face.
            if (checked && (((r == 3 || r == 9) && c >= 4 && c <= 8) || (r >= 4 && r <= 8 && c >= 3 && c <= 9)))
                v = 1;
            set(c, r, v);
        }
        // A row's 4 bytes hold 16 pixels but the picture has 13. The spare three are made
        // transparent, because the zero bits they start with would mean frame.
        for (int c = 13; c < 16; c++)
            set(c, r, 2);
    }
    return img;
}

const Radio RADIO_OFF = make_radio(false);
const Radio RADIO_ON = make_radio(true);

uint32_t theme_pixel_in(PixBuf *pb, int index) { return pixbuf_rgb_to_pixel(pb, theme_rgb(index)); }

} // namespace

// The marks are pixel pictures: drawn at the interface scale as squares of
// theme_picture_factor() pixels each, so they grow and stay sharp.

int checkbox_size() { return CHECKBOX_SIZE * theme_picture_factor(); }

void pixbuf_draw_checkbox(PixBuf *pb, int x, int y, uint32_t flags)
{
    const int f = theme_picture_factor();
    bool disabled = flags & CHECKBOX_DISABLED;
    uint32_t frame = theme_pixel_in(pb, THEME_FRAME);
    uint32_t face = theme_pixel_in(pb, disabled ? THEME_FACE_DISABLE : THEME_FACE_TEXTBOX);
    uint32_t mark = theme_pixel_in(pb, disabled ? THEME_TEXT_DISABLE : THEME_TEXT);
    if (flags & CHECKBOX_RADIO) {
        // The order must match the pixel values that make_radio writes: 0 frame, 1 mark, 2
        // transparent, 3 face.
        const uint32_t palette[4] = {frame, mark, PIXEL_NONE, face};
        const Radio &img = (flags & CHECKBOX_CHECKED) ? RADIO_ON : RADIO_OFF;
        pixbuf_draw_bits2_enlarged(pb, x, y, img.data(), 13, 13, palette, f);
        return;
    }
    const int side = CHECKBOX_SIZE * f;
    // The frame is a full square that the face then covers except for a border f wide. At f = 2
    // the square is 26 pixels and the face 22, so the order of the two fills matters.
    pixbuf_fill_box(pb, x, y, side, side, frame);
    pixbuf_fill_box(pb, x + f, y + f, side - 2 * f, side - 2 * f, face);
    if (flags & CHECKBOX_CHECKED)
        pixbuf_draw_bits1_enlarged(pb, x + 2 * f, y + 2 * f, CHECK_MARK, 10, 9, PIXEL_NONE, mark, f);
}

void pixbuf_draw_menu_check(PixBuf *pb, int x, int y, uint32_t pixel)
{
    if (pixel != PIXEL_NONE)
        pixbuf_draw_bits1_enlarged(pb, x, y, MENU_CHECK, 8, 7, PIXEL_NONE, pixel, theme_picture_factor());
}

void pixbuf_draw_menu_dot(PixBuf *pb, int x, int y, uint32_t pixel)
{
    if (pixel != PIXEL_NONE)
        pixbuf_draw_bits1_enlarged(pb, x, y, MENU_DOT, 5, 5, PIXEL_NONE, pixel, theme_picture_factor());
}

void pixbuf_draw_arrow(PixBuf *pb, int x, int y, int direction, int s, uint32_t pixel)
{
    if (s < 3 || s > 5 || pixel == PIXEL_NONE)
        return;
    const int f = theme_picture_factor();
    // One row of the arrow: n picture pixels from column c of row r.
    auto run = [&](int c, int r, int n) { pixbuf_fill_box(pb, x + c * f, y + r * f, n * f, f, pixel); };
    switch (direction) {
    case ARROW_DOWN:
        // For s = 4 the rows start at columns 0, 1, 2, 3 and are 7, 5, 3, 1 pixels long, ending in
        // the tip.
        for (int r = 0; r < s; r++)
            run(r, r, 2 * s - 1 - 2 * r);
        break;
    case ARROW_UP:
        for (int r = 0; r < s; r++)
            run(s - 1 - r, r, 2 * r + 1);
        break;
    case ARROW_LEFT:
        // A sideways arrow has 2 * s - 1 rows. For s = 4, from goes 3, 2, 1, 0, 1, 2, 3 and the
        // lengths 1, 2, 3, 4, 3, 2, 1, which puts the tip at the left of the middle row.
        for (int r = 0; r < 2 * s - 1; r++) {
            int from = std::abs(s - 1 - r);
            run(from, r, s - from);
        }
        break;
    case ARROW_RIGHT:
        // Same row lengths as the left arrow, but each row starts at column 0, so the flat side is
        // on the left.
        for (int r = 0; r < 2 * s - 1; r++) {
            int from = std::abs(s - 1 - r);
            run(0, r, s - from);
        }
        break;
    default: break;
    }
}
