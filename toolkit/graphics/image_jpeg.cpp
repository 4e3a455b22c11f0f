// JPEG decoder over libjpeg. libjpeg's error exit jumps back to the setjmp
// of the calling function; those functions hold no objects with
// destructors, and the decoder state lives in the loader.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <new>

#include "toolkit/base/result.h"
#include "toolkit/graphics/image.h"

namespace {

// `pub` must stay the first member: libjpeg hands back a pointer to it, which the callbacks cast
// to JpegError.
struct JpegError {
    jpeg_error_mgr pub;
    jmp_buf jump;
    ImageLoader *loader;
    bool error;     // error_exit ran
    bool truncated; // the data ended before the image did
};

// Kept on the heap so that its fields hold their values across a longjmp and jpeg_close can
// release everything from any stage.
struct JpegState {
    jpeg_decompress_struct cinfo;
    JpegError err;
    bool created;
    bool finishing; // in jpeg_finish_decompress
    uint8_t *line;
    int components;
};

// libjpeg requires that this handler does not return. It saves the message in the loader, then
// jumps to the most recent setjmp, whose function must still be running.
void on_error_exit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    err->error = true;
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::snprintf(err->loader->error, 201, "%s", text);
    longjmp(err->jump, 1);
}

// Replaces the default handler, which prints to stderr.
void on_output_message(j_common_ptr) { }

// Negative levels are warnings, after which libjpeg carries on. When the data runs out it supplies
// an end marker itself, so this flag is how read_stream learns that the picture is incomplete.
void on_emit_message(j_common_ptr cinfo, int level)
{
    if (level < 0) {
        auto *err = reinterpret_cast<JpegError *>(cinfo->err);
        err->pub.num_warnings++;
        if (err->pub.msg_code == JWRN_JPEG_EOF)
            err->truncated = true;
    }
}

int open_stream(ImageLoader *ld, JpegState *st)
{
    j_decompress_ptr ci = &st->cinfo;
    // jpeg_std_error fills in the whole table, so the handlers are replaced after it.
    ci->err = jpeg_std_error(&st->err.pub);
    st->err.pub.error_exit = on_error_exit;
    st->err.pub.output_message = on_output_message;
    st->err.pub.emit_message = on_emit_message;
    st->err.loader = ld;
    // Must be armed before the first libjpeg call that can fail. A later error resumes here with a
    // nonzero value.
    if (setjmp(st->err.jump))
        return RESULT_LIBRARY_ERROR;
    jpeg_create_decompress(ci);
    // Set once creation has succeeded, which tells jpeg_close that there is a decompressor to
    // destroy.
    st->created = true;
    // Progressive images keep all coefficients in memory.
    ci->mem->max_memory_to_use = static_cast<long>(IMAGE_MAX_BYTES);
    if (ld->source.kind == IMAGE_SOURCE_MEMORY)
        jpeg_mem_src(ci, static_cast<const unsigned char *>(ld->source.data),
                     static_cast<unsigned long>(ld->source.size));
    else
        jpeg_stdio_src(ci, ld->file);
    jpeg_save_markers(ci, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(ci, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(ci, TRUE) != JPEG_HEADER_OK)
        return RESULT_BAD_SIGNATURE;
    // Grey and CMYK are requested as they are and turned into RGB by convert, because libjpeg
    // converts YCCK to CMYK but not to RGB.
    switch (ci->jpeg_color_space) {
    case JCS_GRAYSCALE:
        ci->out_color_space = JCS_GRAYSCALE;
        ld->source_type = IMAGE_GRAY;
        st->components = 1;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        ci->out_color_space = JCS_CMYK;
        ld->source_type = IMAGE_CMYK;
        st->components = 4;
        break;
    default:
        ci->out_color_space = JCS_RGB;
        ld->source_type = IMAGE_RGB;
        st->components = 3;
        break;
    }
    // Checked before jpeg_start_decompress, which allocates working memory according to the image
    // size.
    int rc = image_check_size(ci->image_width, ci->image_height, ld->output_type == IMAGE_RGBA ? 4 : 3);
    if (rc)
        return rc;
    if (!jpeg_start_decompress(ci))
        return RESULT_NO_MEMORY;
    // The line buffer and the rows are sized from these values, so any difference would let a
    // scanline overrun them.
    if (ci->output_components != st->components || ci->output_width != ci->image_width ||
        ci->output_height != ci->image_height)
        return RESULT_INCONSISTENT;
    ld->width = static_cast<int32_t>(ci->output_width);
    ld->height = static_cast<int32_t>(ci->output_height);
    ld->bits_per_channel = 8;
    return RESULT_OK;
}

int jpeg_open(ImageLoader *ld)
{
    // open_stream treats every kind other than memory as a file, so unknown kinds are refused
    // first.
    if (ld->source.kind != IMAGE_SOURCE_PATH && ld->source.kind != IMAGE_SOURCE_STREAM &&
        ld->source.kind != IMAGE_SOURCE_MEMORY)
        return RESULT_CANNOT_OPEN;
    int rc = image_loader_open(ld);
    if (rc)
        return rc;
    // The empty braces zero the state, so `created` is false and `line` is null if opening stops
    // early.
    auto *st = new (std::nothrow) JpegState {};
    if (!st)
        return RESULT_NO_MEMORY;
    ld->state = st;
    return open_stream(ld, st);
}

// Adobe-style inverted CMYK to one channel.
uint8_t from_cmyk(uint8_t stored, uint8_t stored_k)
{
    double c = 255 - stored, k = 255 - stored_k;
    // Stored values are inverted, 255 meaning no ink. Stored 155 with stored_k 155 gives c = k =
    // 100, a combined ink of 161 after rounding, and a result of 94.
    return static_cast<uint8_t>(255 - static_cast<int>(std::floor(c * (255 - k) / 255 + k + 0.5)));
}

void convert(const JpegState *st, const uint8_t *in, uint8_t *out, int32_t width, bool alpha)
{
    int step = alpha ? 4 : 3;
    for (int32_t x = 0; x < width; x++, out += step) {
        switch (st->components) {
        case 1: out[0] = out[1] = out[2] = in[0]; break;
        case 3: out[0] = in[0], out[1] = in[1], out[2] = in[2]; break;
        default:
            out[0] = from_cmyk(in[0], in[3]);
            out[1] = from_cmyk(in[1], in[3]);
            out[2] = from_cmyk(in[2], in[3]);
            break;
        }
        in += st->components;
        if (alpha)
            out[3] = 255;
    }
}

int read_stream(ImageLoader *ld, JpegState *st)
{
    j_decompress_ptr ci = &st->cinfo;
    // Armed again because the jump target in open_stream ended when that function returned.
    // `finishing` is in the state, since a local changed after setjmp would be indeterminate here.
    if (setjmp(st->err.jump))
        return st->finishing ? RESULT_INCONSISTENT : RESULT_LIBRARY_ERROR;
    bool alpha = ld->output_type == IMAGE_RGBA;
    while (ci->output_scanline < ci->output_height) {
        JSAMPROW row = st->line;
        // Saved before the read, which advances output_scanline.
        JDIMENSION y = ci->output_scanline;
        if (jpeg_read_scanlines(ci, &row, 1) != 1)
            return RESULT_MALFORMED;
        convert(st, st->line, ld->rows[y], ld->width, alpha);
    }
    st->finishing = true;
    jpeg_finish_decompress(ci);
    // Missing data does not stop the loop, as libjpeg fills in the remaining lines; the load is
    // failed here instead.
    if (st->err.truncated)
        return RESULT_MALFORMED;
    return st->err.error ? RESULT_INCONSISTENT : RESULT_OK;
}

int jpeg_read(ImageLoader *ld)
{
    auto *st = static_cast<JpegState *>(ld->state);
    // Holds one decoded scanline before conversion. jpeg_close frees it, also when an error jumps
    // out of read_stream.
    st->line =
        static_cast<uint8_t *>(std::malloc(static_cast<size_t>(ld->width) * static_cast<size_t>(st->components)));
    if (!st->line)
        return RESULT_NO_MEMORY;
    return read_stream(ld, st);
}

void jpeg_close(ImageLoader *ld)
{
    auto *st = static_cast<JpegState *>(ld->state);
    // The state is null when opening the source or allocating failed; the source is still closed
    // below.
    if (st) {
        if (st->created)
            jpeg_destroy_decompress(&st->cinfo);
        std::free(st->line);
        delete st;
        ld->state = nullptr;
    }
    image_loader_close(ld);
}

} // namespace

bool image_decoder_jpeg(ImageDecoder *decoder, const uint8_t *bytes, int count)
{
    if (bytes && (count < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8))
        return false;
    *decoder = ImageDecoder {jpeg_open, jpeg_read, jpeg_close};
    return true;
}
