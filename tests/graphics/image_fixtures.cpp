/*
 * Builds the picture files and pixel lists that the tests work on. BMP files are put together
 * field by field from a layout, whose values may contradict each other; PNG and JPEG files are
 * encoded in memory by libpng and libjpeg. A libpng error jumps from png_fail back into
 * png_write_all, which returns false, so png_bytes can still release libpng's structures.
 * image_rgba turns a decoded image into one value per pixel for comparing.
 */
#include "tests/graphics/image_fixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace image_test {

namespace {

// BMP fields are little-endian: 0x1234 is stored as 34 12, and bits above the lowest 16 are
// dropped.
void put16(Bytes &b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes &b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void png_write_vec(png_structp png, png_bytep data, size_t n)
{
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Nothing is buffered here. A null flush function would make libpng use its own, which takes the
// io pointer for a FILE.
void png_flush_vec(png_structp) { }

void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Holds no objects with destructors across the jump.
bool png_write_all(png_structp png, png_infop info, const PngLayout *layout, Bytes *out, png_bytepp rows,
                   png_colorp palette)
{
    // Must come before the calls below, since an error in one of them jumps back here.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, png_write_vec, png_flush_vec);
    png_set_IHDR(png, info, layout->width, layout->height, layout->depth, layout->colour_type,
                 layout->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout->palette.empty())
        png_set_PLTE(png, info, palette, static_cast<int>(layout->palette.size() / 3));
    if (!layout->trns.empty())
        png_set_tRNS(png, info, layout->trns.data(), static_cast<int>(layout->trns.size()), nullptr);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

Bytes bmp_bytes(const BmpLayout &s)
{
    Bytes info;
    put32(info, s.header_size);
    put32(info, static_cast<uint32_t>(s.width));
    put32(info, static_cast<uint32_t>(s.height));
    put16(info, 1);
    put16(info, static_cast<uint32_t>(s.bits));
    put32(info, s.compression);
    put32(info, static_cast<uint32_t>(s.data.size()));
    put32(info, 2835);
    put32(info, 2835);
    put32(info, s.colours_used);
    put32(info, 0);
    if (s.header_size > 40) {
        // Masks inside the header start at byte 40, as many of the four as fit: a header of 52
        // bytes takes three, one of 56 takes four.
        for (size_t i = 0; i < 4 && 40 + 4 * i < s.header_size; i++)
            put32(info, i < s.masks.size() ? s.masks[i] : 0);
        info.resize(s.header_size, 0);
    } else {
        for (uint32_t m : s.masks)
            put32(info, m);
    }
    Bytes file = {'B', 'M'};
    // Three masks after a 40-byte header and no palette give 14 + 52 + 0 = 66.
    uint32_t offset = static_cast<uint32_t>(14 + info.size() + s.palette.size());
    put32(file, offset + static_cast<uint32_t>(s.data.size()));
    put32(file, 0);
    put32(file, offset);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.palette.begin(), s.palette.end());
    file.insert(file.end(), s.data.begin(), s.data.end());
    return file;
}

Bytes bmp_rows(const std::vector<std::vector<uint32_t>> &rows, int bits)
{
    Bytes out;
    for (const auto &row : rows) {
        Bytes r;
        if (bits < 8) {
            r.assign((row.size() * bits + 7) / 8, 0);
            for (size_t x = 0; x < row.size(); x++) {
                size_t bit = x * bits;
                // The first value goes into the high bits: with 4 bits, value 0 is shifted by 4
                // and value 1 by 0. A value wider than bits would spill into its neighbour.
                r[bit / 8] |= static_cast<uint8_t>(row[x] << (8 - bits - bit % 8));
            }
        } else {
            for (uint32_t v : row)
                for (int k = 0; k < bits / 8; k++)
                    r.push_back(static_cast<uint8_t>(v >> (8 * k)));
        }
        // Rounds up to a multiple of 4, so 15 bytes become 16.
        r.resize((r.size() + 3) & ~size_t {3}, 0);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

Bytes png_bytes(const PngLayout &layout)
{
    Bytes out;
    std::vector<png_bytep> rows;
    for (const Bytes &r : layout.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < layout.palette.size(); i += 3)
        palette.push_back(png_color {layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, nullptr);
    png_infop info = png_create_info_struct(png);
    // The vectors live in this function and not in the one with setjmp, so they are destroyed
    // normally after an error.
    bool ok = png_write_all(png, info, &layout, &out, rows.data(), palette.data());
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(ok);
    return out;
}

Bytes jpeg_bytes(int width, int height, int components, const Bytes &pixels, bool adobe)
{
    jpeg_compress_struct c {};
    jpeg_error_mgr err {};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Given a null buffer, libjpeg allocates the memory itself and reports it through mem and size
    // at the end, so the copy waits for jpeg_finish_compress and the memory has to be freed here.
    unsigned char *mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    // Has to follow jpeg_set_defaults, which sets this flag for CMYK itself.
    if (components == 4)
        c.write_Adobe_marker = adobe ? TRUE : FALSE;
    // No chroma subsampling, so flat colours come back nearly exact.
    for (int i = 0; i < c.num_components; i++)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(c.next_scanline) * width * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(mem, mem + size);
    free(mem);
    return out;
}

Rgba image_rgba(const Image *im)
{
    Rgba out;
    out.width = im->width;
    out.height = im->height;
    for (int y = 0; y < im->height; y++)
        for (int x = 0; x < im->width; x++) {
            const uint8_t *p = im->pixels + y * im->bytes_per_line + x * im->bytes_per_pixel;
            uint32_t a = im->bytes_per_pixel == 4 ? p[3] : 255;
            out.px.push_back((static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | a);
        }
    return out;
}

std::string temp_path(const std::string &name)
{
    // The process id keeps test programs that run at the same time apart.
    return testing::TempDir() + "/yomite_graphics_" + std::to_string(getpid()) + "_" + name;
}

} // namespace image_test
