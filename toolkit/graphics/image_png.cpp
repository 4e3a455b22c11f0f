// PNG decoder over libpng. libpng reports errors by jumping back to the
// setjmp of the calling function; those functions hold no objects with
// destructors, and the decoder state lives in the loader.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>

#include "toolkit/base/result.h"
#include "toolkit/graphics/image.h"

namespace {

// Ancillary chunks the loader has no use for, as libpng's list of names.
const png_byte UNUSED_CHUNKS[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0hIST\0pCAL\0sCAL\0oFFs\0pHYs\0sTER";
constexpr int UNUSED_CHUNK_COUNT = 13;

struct PngState {
    png_structp png;
    png_infop info;
};

void on_error(png_structp png, png_const_charp message)
{
    auto *ld = static_cast<ImageLoader *>(png_get_error_ptr(png));
    std::snprintf(ld->error, sizeof ld->error, "%s", message ? message : "");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) { }

void on_read(png_structp png, png_bytep data, size_t n)
{
    auto *ld = static_cast<ImageLoader *>(png_get_io_ptr(png));
    if (image_loader_read(ld, data, n) != n)
        png_error(png, "I/O error");
}

int source_type(int png_type)
{
    switch (png_type) {
    case PNG_COLOR_TYPE_PALETTE: return IMAGE_INDEXED;
    case PNG_COLOR_TYPE_RGB: return IMAGE_RGB;
    case PNG_COLOR_TYPE_RGB_ALPHA: return IMAGE_RGBA;
    case PNG_COLOR_TYPE_GRAY: return IMAGE_GRAY;
    default: return IMAGE_GRAY_ALPHA;
    }
}

int open_stream(ImageLoader *ld, png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return RESULT_LIBRARY_ERROR;
    png_set_read_fn(png, ld, on_read);
    // Sizes are judged by the loader's own limits below, before libpng
    // allocates anything by the width.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // libpng buffers a text, profile or similar chunk whole at the length
    // its header claims (a tEXt claiming 2 GB allocates and touches 2 GB).
    // None of them is needed for the pixels, so they are skipped unread.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, UNUSED_CHUNKS, UNUSED_CHUNK_COUNT);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_DEFAULT);
    png_byte sig[8];
    if (image_loader_read(ld, sig, 8) != 8 || png_sig_cmp(sig, 0, 8) != 0)
        return RESULT_BAD_SIGNATURE;
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 w, h;
    int depth, type, interlace;
    if (!png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr))
        return RESULT_FAILED;
    int bpp = ld->output_type == IMAGE_RGBA ? 4 : 3;
    int size_rc = image_check_size(w, h, bpp);
    if (size_rc)
        return size_rc;
    bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp plte;
        int count;
        if (!png_get_PLTE(png, info, &plte, &count))
            return RESULT_FAILED;
        ld->palette_count = count < 256 ? count : 256;
        for (int i = 0; i < ld->palette_count; i++)
            ld->palette[i] = ImagePaletteEntry {plte[i].red, plte[i].green, plte[i].blue, 255};
        if (trns) {
            png_bytep alpha;
            int n;
            png_color_16p colour;
            if (!png_get_tRNS(png, info, &alpha, &n, &colour))
                return RESULT_FAILED;
            for (int i = 0; i < n && i < ld->palette_count; i++)
                ld->palette[i].a = alpha[i];
        }
    }

    if (depth == 16)
        png_set_strip_16(png);
    else if (depth < 8) {
        if (type == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    bool has_alpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
    if (bpp == 4) {
        if (trns)
            png_set_tRNS_to_alpha(png);
        else if (!has_alpha)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    } else if (has_alpha || (type == PNG_COLOR_TYPE_PALETTE && trns)) {
        png_set_strip_alpha(png);
    }
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // The rows libpng will write must be exactly the Image rows.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * bpp)
        return RESULT_INCONSISTENT;
    ld->width = static_cast<int32_t>(w);
    ld->height = static_cast<int32_t>(h);
    ld->bits_per_channel = 8;
    ld->source_type = source_type(type);
    return RESULT_OK;
}

int png_open(ImageLoader *ld)
{
    int rc = image_loader_open(ld);
    if (rc)
        return rc;
    auto *st = new (std::nothrow) PngState {};
    if (!st)
        return RESULT_NO_MEMORY;
    ld->state = st;
    st->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ld, on_error, on_warning);
    if (!st->png)
        return RESULT_NO_MEMORY;
    st->info = png_create_info_struct(st->png);
    if (!st->info)
        return RESULT_NO_MEMORY;
    return open_stream(ld, st->png, st->info);
}

int png_read(ImageLoader *ld)
{
    auto *st = static_cast<PngState *>(ld->state);
    if (setjmp(png_jmpbuf(st->png)))
        return RESULT_LIBRARY_ERROR;
    png_read_image(st->png, ld->rows);
    png_read_end(st->png, nullptr);
    return RESULT_OK;
}

void png_close(ImageLoader *ld)
{
    auto *st = static_cast<PngState *>(ld->state);
    if (st) {
        if (st->png)
            png_destroy_read_struct(&st->png, st->info ? &st->info : nullptr, nullptr);
        delete st;
        ld->state = nullptr;
    }
    ld->palette_count = 0;
    image_loader_close(ld);
}

} // namespace

bool image_decoder_png(ImageDecoder *decoder, const uint8_t *bytes, int count)
{
    if (bytes && (count < 8 || png_sig_cmp(bytes, 0, 8) != 0))
        return false;
    *decoder = ImageDecoder {png_open, png_read, png_close};
    return true;
}
