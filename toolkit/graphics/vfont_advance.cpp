// The advance cache of a page font: layout measures every character of a
// book, most of them many times, so each font keeps the advances it found
// in flat tables over the BMP, one per set of flags that changes the form,
// and the widths of short horizontal runs.
#include "toolkit/graphics/vfont.h"

#include <array>
#include <limits>
#include <new>
#include <unordered_map>

namespace {

// The flags that choose another glyph or turn it; the others leave the
// advance alone.
constexpr uint32_t FORM_FLAGS[] = {VGLYPH_SIDEWAYS, VGLYPH_RUBY, VGLYPH_NLC};
constexpr size_t FORM_SETS = 1u << std::size(FORM_FLAGS);
constexpr size_t BLOCK_SIZE = 256;
constexpr size_t BLOCKS = 0x10000 / BLOCK_SIZE;
// An entry not measured yet.
constexpr int16_t UNKNOWN = std::numeric_limits<int16_t>::min();

// What an advance depends on besides the character and its form.
struct SizeState {
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    FT_Fixed x_scale = 0, y_scale = 0;
    int32_t load_flags = 0;
    int32_t pixel_size = 0; // the em that wide runs are squeezed to
    bool operator==(const SizeState &) const = default;
};

SizeState size_state_of(const Font *font)
{
    SizeState s;
    s.face = font->face;
    s.size = font->face ? font->face->size : nullptr;
    if (s.size) {
        s.x_scale = s.size->metrics.x_scale;
        s.y_scale = s.size->metrics.y_scale;
    }
    s.load_flags = font->load_flags;
    s.pixel_size = font->pixel_size;
    return s;
}

// Index of the form set of flags, or FORM_SETS when a flag outside them
// is given (measured each time then).
size_t form_set_of(uint32_t flags)
{
    size_t set = 0;
    for (size_t i = 0; i < std::size(FORM_FLAGS); i++)
        if (flags & FORM_FLAGS[i]) {
            set |= size_t {1} << i;
            flags &= ~FORM_FLAGS[i];
        }
    return flags & ~(VGLYPH_BELOW | VGLYPH_HALFWIDTH | VGLYPH_THIRDWIDTH) ? FORM_SETS : set;
}

using Block = std::array<int16_t, BLOCK_SIZE>;
using Table = std::array<std::unique_ptr<Block>, BLOCKS>;

// Key of a run of up to three 7-bit characters with its flags.
bool tcy_key(const char *ascii, int count, uint32_t flags, uint32_t *key)
{
    if (count < 1 || count > 3 || flags > 0xFF)
        return false;
    uint32_t k = static_cast<uint32_t>(count) | flags << 2;
    for (int i = 0; i < count; i++) {
        const unsigned char c = static_cast<unsigned char>(ascii[i]);
        if (c > 0x7F)
            return false;
        k |= static_cast<uint32_t>(c) << (10 + 7 * i);
    }
    *key = k;
    return true;
}

} // namespace

struct VAdvanceCache {
    SizeState state;
    std::array<std::unique_ptr<Table>, FORM_SETS> tables;
    std::unordered_map<uint32_t, int> tcy_widths;

    // Empties the cache when the font changed size or hinting.
    void check(const Font *font)
    {
        const SizeState now = size_state_of(font);
        if (now == state)
            return;
        state = now;
        for (auto &t : tables)
            t.reset();
        tcy_widths.clear();
    }
};

void VAdvanceCacheFree::operator()(VAdvanceCache *cache) const { delete cache; }

namespace {

VAdvanceCache *advance_cache_of(Font *font)
{
    VerticalFontData *data = vfont_data(font);
    if (!data || !font->face)
        return nullptr;
    if (!data->advance_cache) {
        data->advance_cache.reset(new (std::nothrow) VAdvanceCache);
        if (!data->advance_cache)
            return nullptr;
        data->advance_cache->state = size_state_of(font);
    }
    data->advance_cache->check(font);
    return data->advance_cache.get();
}

int measured(Font *font, uint32_t cp, uint32_t flags)
{
    int advance = 0;
    vfont_measure_char(font, cp, flags, &advance);
    return advance;
}

} // namespace

int vfont_char_advance(Font *font, uint32_t cp, uint32_t flags)
{
    if (!font)
        return 0;
    const size_t set = form_set_of(flags);
    VAdvanceCache *cache = cp <= 0xFFFF && set < FORM_SETS ? advance_cache_of(font) : nullptr;
    if (!cache)
        return measured(font, cp, flags);
    std::unique_ptr<Table> &table = cache->tables[set];
    if (!table) {
        table.reset(new (std::nothrow) Table);
        if (!table)
            return measured(font, cp, flags);
    }
    std::unique_ptr<Block> &block = (*table)[cp / BLOCK_SIZE];
    if (!block) {
        block.reset(new (std::nothrow) Block);
        if (!block)
            return measured(font, cp, flags);
        block->fill(UNKNOWN);
    }
    int16_t &entry = (*block)[cp % BLOCK_SIZE];
    if (entry != UNKNOWN)
        return entry;
    const int advance = measured(font, cp, flags);
    if (advance > std::numeric_limits<int16_t>::min() && advance <= std::numeric_limits<int16_t>::max())
        entry = static_cast<int16_t>(advance);
    return advance;
}

int *vfont_tcy_width_slot(Font *font, const char *ascii, int count, uint32_t flags)
{
    uint32_t key = 0;
    if (!ascii || !tcy_key(ascii, count, flags, &key))
        return nullptr;
    VAdvanceCache *cache = advance_cache_of(font);
    if (!cache)
        return nullptr;
    return &cache->tcy_widths.try_emplace(key, -1).first->second;
}
