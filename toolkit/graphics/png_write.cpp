// PNG writing over libpng. The function holding the setjmp keeps no objects
// with destructors; buffers and the file belong to its caller.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "toolkit/base/file.h"
#include "toolkit/base/result.h"
#include "toolkit/graphics/png_write.h"

namespace {

// Covers early exits, such as a failed row allocation. On the normal path finish() takes the file
// out first, because a deleter cannot report a failed close.
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Borrows everything it points to; the callers keep it alive until write_png returns. job_row uses
// image whenever it is set, and otherwise needs both pixbuf and row.
struct WriteJob {
    FILE *file;
    uint32_t width, height;
    int channels;         // 3 or 4
    const PixBuf *pixbuf; // either this
    const Image *image;   // or this
    uint8_t *row;         // width * channels bytes, for the PixBuf
};

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// write_rows, which turns it into a result code.
void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void on_warning(png_structp, png_const_charp) { }

// An image row goes to libpng straight from the image's memory. A PixBuf row is converted into the
// shared row buffer as R, G, B bytes, valid until the next call.
png_bytep job_row(const WriteJob *job, uint32_t y)
{
    if (job->image)
        return job->image->pixels + static_cast<size_t>(y) * job->image->bytes_per_line;
    const PixBuf *pb = job->pixbuf;
    const uint8_t *p = pb->pixels + static_cast<size_t>(y) * pb->bytes_per_line;
    uint8_t *out = job->row;
    for (uint32_t x = 0; x < job->width; x++, p += pb->bytes_per_pixel, out += 3) {
        uint32_t rgb = pixbuf_read_rgb(pb, p);
        out[0] = static_cast<uint8_t>(rgb >> 16);
        out[1] = static_cast<uint8_t>(rgb >> 8);
        out[2] = static_cast<uint8_t>(rgb);
    }
    return job->row;
}

int write_rows(png_structp png, png_infop info, const WriteJob *job)
{
    // Set before the first call that can fail here. After a jump only a constant is returned, so
    // no local changed since the setjmp is read.
    if (setjmp(png_jmpbuf(png)))
        return RESULT_LIBRARY_ERROR;
    png_init_io(png, job->file);
    png_set_IHDR(png, info, job->width, job->height, 8,
                 job->channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pages are mostly flat colour: the fastest deflate level with the
    // one-byte difference filter writes them about as small as the default
    // level with every filter tried, in a fraction of the time.
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (uint32_t y = 0; y < job->height; y++)
        png_write_row(png, job_row(job, y));
    png_write_end(png, info);
    return RESULT_OK;
}

int write_png(const WriteJob *job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!png)
        return RESULT_NO_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return RESULT_NO_MEMORY;
    }
    int rc = write_rows(png, info, job);
    // Reached after success and after an error jump alike, because write_rows returns normally in
    // both cases.
    png_destroy_write_struct(&png, &info);
    return rc;
}

// Buffered data may fail to reach the disk only now, so flush and close are both checked. Such a
// failure turns RESULT_OK into RESULT_FAILED, while an earlier error code is kept.
int finish(FilePtr file, int rc)
{
    bool ok = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    // release() gives up ownership, so the deleter does not close the file a second time.
    if (std::fclose(file.release()) != 0)
        ok = false;
    return rc == RESULT_OK && !ok ? RESULT_FAILED : rc;
}

} // namespace

int pixbuf_write_png(const PixBuf *pb, const char *path)
{
    if (!pb || !pb->pixels || !path)
        return RESULT_INVALID;
    FilePtr file(file_open(path, "wb"));
    if (!file)
        return RESULT_CANNOT_OPEN;
    // Three bytes for each pixel, matching the 3 channels of the job.
    std::vector<uint8_t> row(static_cast<size_t>(pb->width) * 3);
    WriteJob job {file.get(), pb->width, pb->height, 3, pb, nullptr, row.data()};
    int rc = write_png(&job);
    return finish(std::move(file), rc);
}

int image_write_png(const Image *im, const char *path)
{
    // Width and height are tested before the cast to unsigned, where a negative size would become
    // a huge one. Only 3 and 4 bytes per pixel have a matching PNG colour type here.
    if (!im || !im->pixels || im->width < 1 || im->height < 1 || !path ||
        (im->bytes_per_pixel != 3 && im->bytes_per_pixel != 4))
        return RESULT_INVALID;
    FilePtr file(file_open(path, "wb"));
    if (!file)
        return RESULT_CANNOT_OPEN;
    // No row buffer is needed, since job_row returns image rows in place.
    WriteJob job {file.get(),
                  static_cast<uint32_t>(im->width),
                  static_cast<uint32_t>(im->height),
                  im->bytes_per_pixel,
                  nullptr,
                  im,
                  nullptr};
    int rc = write_png(&job);
    return finish(std::move(file), rc);
}
