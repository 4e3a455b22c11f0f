// BMP decoder: uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bit-field
// masks, RLE8 and RLE4.
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "toolkit/base/binary.h"
#include "toolkit/base/mem_reader.h"
#include "toolkit/base/result.h"
#include "toolkit/graphics/image.h"

namespace {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// Size of the RLE input buffer. It must stay larger than RLE_REFILL so that one refill can hold a
// whole operation.
constexpr size_t RLE_BLOCK = 1024;
constexpr size_t RLE_REFILL = 258; // the longest operation: 2 + 255 + 1 bytes

// Describes one colour channel of a 16 or 32-bit pixel: `shift` brings the lowest mask bit down to
// bit 0 and `max` is the largest value after that. A zero mask means the channel is absent; `max`
// is then 0 and must not be divided by.
struct Channel {
    uint32_t mask;
    int shift;
    uint64_t max;
};

struct BmpState {
    int32_t width = 0, height = 0;
    bool top_down = false;
    int bits = 0;
    uint32_t compression = 0;
    // Bytes per uncompressed row including its padding, and also the size of `row`.
    uint64_t file_row = 0;
    int palette_entries = 0;
    Channel channel[4] = {}; // R, G, B, A
    std::vector<uint8_t> row;
    // RLE input.
    std::vector<uint8_t> in;
    // The unread input is in[in_pos] up to, but not including, in[in_len].
    size_t in_pos = 0, in_len = 0;
    bool in_end = false;
    bool rle_done = false; // end-of-bitmap seen: the remaining rows are index 0
};

Channel make_channel(uint32_t mask)
{
    Channel c {mask, 0, 0};
    if (mask == 0)
        return c;
    c.shift = std::countr_zero(mask);
    int ones = std::countr_one(mask >> c.shift);
    // Mask 0x7C00 gives shift 10, five ones and max 31. The shift is done in 64 bits because
    // `ones` is 32 for a full mask.
    c.max = (1ull << ones) - 1;
    return c;
}

int read_exact(ImageLoader *ld, void *dst, size_t n)
{
    return image_loader_read(ld, dst, n) == n ? RESULT_OK : RESULT_MALFORMED;
}

int bmp_open(ImageLoader *ld)
{
    int rc = image_loader_open(ld);
    if (rc)
        return rc;
    auto *st = new (std::nothrow) BmpState;
    if (!st)
        return RESULT_NO_MEMORY;
    // Stored before the header is checked, so that bmp_close can free it when a later step fails.
    ld->state = st;

    uint8_t head[14];
    if (image_loader_read(ld, head, 2) != 2 || head[0] != 'B' || head[1] != 'M')
        return RESULT_BAD_SIGNATURE;
    if (read_exact(ld, head + 2, 12))
        return RESULT_MALFORMED;
    uint8_t size_bytes[4];
    if (read_exact(ld, size_bytes, 4))
        return RESULT_MALFORMED;
    uint32_t header_size = read_u32_le(size_bytes);
    if (header_size != 40 && header_size != 52 && header_size != 56 && header_size != 108 && header_size != 124)
        return RESULT_UNSUPPORTED;
    uint8_t info[36];
    if (read_exact(ld, info, sizeof info))
        return RESULT_MALFORMED;
    MemReader fields(info, sizeof info);
    int32_t width = fields.i32_le();
    int32_t height = fields.i32_le();
    fields.skip(2); // planes
    int bits = fields.u16_le();
    uint32_t compression = fields.u32_le();
    fields.skip(12); // image size and resolution
    uint32_t colours_used = fields.u32_le();

    // A negative height marks rows stored top to bottom. INT32_MIN is refused because its negation
    // does not fit in int32_t.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return RESULT_INVALID;
    if (compression > BI_BITFIELDS)
        return RESULT_UNSUPPORTED;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return RESULT_INVALID;
    // Each compression belongs to one pixel size.
    if ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4) ||
        (compression == BI_BITFIELDS && bits != 16 && bits != 32))
        return RESULT_UNSUPPORTED;

    st->width = width;
    st->top_down = height < 0;
    st->height = height < 0 ? -height : height;
    st->bits = bits;
    st->compression = compression;
    // Rounds bits up to bytes, then bytes up to a multiple of 4: width 5 at 24 bits is 120 bits,
    // so 15 bytes, padded to 16. The 64-bit product cannot overflow for any int32_t width.
    st->file_row = ((static_cast<uint64_t>(width) * bits + 7) / 8 + 3) & ~uint64_t {3};

    if (bits <= 8) {
        st->palette_entries = 1 << bits;
        if (colours_used != 0) {
            // A count of 0 keeps the full palette. Refusing larger counts also keeps the read in
            // bmp_read within its buffer of 256 entries.
            if (colours_used > static_cast<uint32_t>(st->palette_entries))
                return RESULT_INVALID;
            st->palette_entries = static_cast<int>(colours_used);
        }
    }

    uint32_t mask_bytes = 0;
    if (bits == 16 || bits == 32) {
        uint32_t masks[4] = {0, 0, 0, 0};
        if (compression == BI_BITFIELDS) {
            // The masks come next in the source in either case: after a 40-byte header, or as the
            // first bytes past 40 inside a longer one.
            mask_bytes = header_size < 108 ? 12 : 16;
            uint8_t m[16];
            if (read_exact(ld, m, mask_bytes))
                return RESULT_MALFORMED;
            MemReader mask_fields(m, mask_bytes);
            for (uint32_t i = 0; i < mask_bytes / 4; i++)
                masks[i] = mask_fields.u32_le();
        } else if (bits == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
        for (int i = 0; i < 4; i++)
            st->channel[i] = make_channel(masks[i]);
    }

    // Masks count as part of a longer header but not of a 40-byte one. With bit fields, a 108-byte
    // header leaves 108 - 40 - 16 = 52 bytes to skip, and a 40-byte header leaves 0.
    uint64_t rest = header_size - 40 - (header_size > 40 ? mask_bytes : 0);
    if (image_loader_skip(ld, rest))
        return RESULT_MALFORMED;
    // A colour table is not needed for direct colour, but its bytes lie before the pixels. At 8
    // bits or fewer nothing is skipped here, because bmp_read continues with the palette.
    if (bits >= 16 && colours_used != 0 && image_loader_skip(ld, uint64_t {colours_used} * 4))
        return RESULT_MALFORMED;

    ld->width = st->width;
    ld->height = st->height;
    ld->bits_per_channel = 8;
    ld->source_type = bits <= 8 ? IMAGE_INDEXED : st->channel[3].mask ? IMAGE_RGBA : IMAGE_RGB;
    return RESULT_OK;
}

// Makes at least n RLE bytes available when the file has them.
bool rle_have(ImageLoader *ld, BmpState *st, size_t n)
{
    // Refills before the buffer can run short of one longest operation. With 100 bytes left, those
    // move to the front and up to 924 new ones follow; a short read marks the end of the input.
    if (st->in_len - st->in_pos < RLE_REFILL && !st->in_end) {
        size_t left = st->in_len - st->in_pos;
        std::memmove(st->in.data(), st->in.data() + st->in_pos, left);
        size_t got = image_loader_read(ld, st->in.data() + left, RLE_BLOCK - left);
        if (got < RLE_BLOCK - left)
            st->in_end = true;
        st->in_pos = 0;
        st->in_len = left + got;
    }
    return st->in_len - st->in_pos >= n;
}

// At 4 bits an even x takes the high nibble. Values are ORed in, so the row must be cleared first,
// as rle_row does.
void put_index(BmpState *st, int64_t x, uint8_t v)
{
    if (st->bits == 8)
        st->row[static_cast<size_t>(x)] = v;
    else
        st->row[static_cast<size_t>(x >> 1)] |= static_cast<uint8_t>((x & 1) ? v : v << 4);
}

// Decodes one RLE row into st->row as packed indexes.
int rle_row(ImageLoader *ld, BmpState *st)
{
    std::memset(st->row.data(), 0, st->row.size());
    if (st->rle_done)
        return RESULT_OK;
    bool rle8 = st->bits == 8;
    // A 4-bit row may be coded up to a whole byte, so an odd width gets one spare pixel: width 5
    // allows 6. The padded row has space for it, and convert_row stops at the real width.
    int64_t limit = rle8 ? st->width : (static_cast<int64_t>(st->width) + 1) & ~int64_t {1};
    int64_t x = 0;
    for (;;) {
        if (!rle_have(ld, st, 2))
            return RESULT_MALFORMED;
        uint8_t count = st->in[st->in_pos], value = st->in[st->in_pos + 1];
        st->in_pos += 2;
        if (count > 0) {
            if (x + count > limit)
                return RESULT_INCONSISTENT;
            // A 4-bit run alternates the two nibbles of `value`, high one first: count 3 with
            // value 0x12 writes 1, 2, 1.
            for (int k = 0; k < count; k++)
                put_index(st, x++, rle8 ? value : (k & 1) ? value & 15 : value >> 4);
            continue;
        }
        switch (value) {
        case 0: // end of line
            // Pixels the row did not reach keep index 0 from the clearing above.
            return RESULT_OK;
        case 1: // end of bitmap
            st->rle_done = true;
            return RESULT_OK;
        case 2: // delta
            return RESULT_UNSUPPORTED;
        default: {
            // Literal data is padded to an even number of bytes: 5 pixels of 4 bits take 3 bytes,
            // padded to 4.
            size_t bytes = rle8 ? value : (value + 1u) / 2;
            size_t padded = (bytes + 1) & ~size_t {1};
            if (!rle_have(ld, st, padded))
                return RESULT_MALFORMED;
            if (x + value > limit)
                return RESULT_INCONSISTENT;
            // Taken after rle_have, which may move the buffered bytes to the front.
            const uint8_t *lit = st->in.data() + st->in_pos;
            for (int k = 0; k < value; k++)
                put_index(st, x++, rle8 ? lit[k] : (k & 1) ? lit[k / 2] & 15 : lit[k / 2] >> 4);
            st->in_pos += padded;
        }
        }
    }
}

uint8_t channel_value(const Channel &c, uint32_t pixel, uint8_t missing)
{
    if (!c.mask)
        return missing;
    // Scales to 0 .. 255, rounding down: 16 in a 5-bit channel gives 16 * 255 / 31 = 131.
    return static_cast<uint8_t>(((pixel & c.mask) >> c.shift) * 255 / c.max);
}

// Converts st->row into one output row.
int convert_row(const ImageLoader *ld, const BmpState *st, uint8_t *out)
{
    const uint8_t *in = st->row.data();
    bool alpha_out = ld->output_type == IMAGE_RGBA;
    int step = alpha_out ? 4 : 3;
    int32_t w = st->width;
    if (st->bits <= 8) {
        int bits = st->bits;
        for (int32_t x = 0; x < w; x++, out += step) {
            int64_t bit = static_cast<int64_t>(x) * bits;
            // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12, which
            // is byte 1 with a shift of 8 - 4 - 4 = 0, the low nibble.
            int idx = (in[bit >> 3] >> (8 - bits - (bit & 7))) & ((1 << bits) - 1);
            // A palette shorter than 1 << bits leaves some indexes without an entry.
            if (idx >= ld->palette_count)
                return RESULT_INCONSISTENT;
            const ImagePaletteEntry &e = ld->palette[idx];
            out[0] = e.r, out[1] = e.g, out[2] = e.b;
            if (alpha_out)
                out[3] = e.a;
        }
        return RESULT_OK;
    }
    if (st->bits == 24) {
        for (int32_t x = 0; x < w; x++, in += 3, out += step) {
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
            if (alpha_out)
                out[3] = 255;
        }
        return RESULT_OK;
    }
    const Channel *c = st->channel;
    // With these masks the little-endian bytes are already B, G, R, so they are copied without the
    // division in channel_value.
    if (st->bits == 32 && c[0].mask == 0xFF0000 && c[1].mask == 0xFF00 && c[2].mask == 0xFF) {
        for (int32_t x = 0; x < w; x++, in += 4, out += step) {
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
            if (alpha_out)
                out[3] = c[3].mask ? in[3] : 255;
        }
        return RESULT_OK;
    }
    int size = st->bits / 8;
    for (int32_t x = 0; x < w; x++, in += size, out += step) {
        uint32_t p = size == 2 ? read_u16_le(in) : read_u32_le(in);
        out[0] = channel_value(c[0], p, 0);
        out[1] = channel_value(c[1], p, 0);
        out[2] = channel_value(c[2], p, 0);
        if (alpha_out)
            out[3] = channel_value(c[3], p, 255);
    }
    return RESULT_OK;
}

int bmp_read(ImageLoader *ld)
{
    auto *st = static_cast<BmpState *>(ld->state);
    if (st->bits <= 8) {
        uint8_t entries[256 * 4];
        size_t n = static_cast<size_t>(st->palette_entries) * 4;
        if (read_exact(ld, entries, n))
            return RESULT_MALFORMED;
        // Entries are stored as B, G, R and a fourth byte, which is ignored; palette colours are
        // opaque.
        for (int i = 0; i < st->palette_entries; i++)
            ld->palette[i] = ImagePaletteEntry {entries[4 * i + 2], entries[4 * i + 1], entries[4 * i], 255};
        ld->palette_count = st->palette_entries;
    }
    st->row.assign(static_cast<size_t>(st->file_row), 0);
    bool rle = st->compression == BI_RLE8 || st->compression == BI_RLE4;
    if (rle)
        st->in.assign(RLE_BLOCK, 0);
    for (int32_t i = 0; i < st->height; i++) {
        int rc = rle ? rle_row(ld, st) : read_exact(ld, st->row.data(), st->row.size());
        if (rc)
            return rc;
        // Rows are stored bottom up unless the height was negative: with height 10, the first row
        // read becomes row 9.
        int32_t target = st->top_down ? i : st->height - 1 - i;
        rc = convert_row(ld, st, ld->rows[target]);
        if (rc)
            return rc;
    }
    return RESULT_OK;
}

void bmp_close(ImageLoader *ld)
{
    // The state can be null after an early failure, which delete accepts. Clearing the pointer
    // keeps a repeated call from freeing it twice.
    delete static_cast<BmpState *>(ld->state);
    ld->state = nullptr;
    ld->palette_count = 0;
    image_loader_close(ld);
}

} // namespace

bool image_decoder_bmp(ImageDecoder *decoder, const uint8_t *bytes, int count)
{
    if (bytes && (count < 2 || bytes[0] != 'B' || bytes[1] != 'M'))
        return false;
    *decoder = ImageDecoder {bmp_open, bmp_read, bmp_close};
    return true;
}
