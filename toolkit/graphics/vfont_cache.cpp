// The cache of rendered glyphs of a page font: drawing a page renders the
// same kana and kanji again and again, so their bitmaps are kept per font.
#include "toolkit/graphics/vfont.h"
#include "toolkit/graphics/vfont_cache.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Bounds of one font's cache; past either it starts again empty.
constexpr size_t CACHE_MAX_ENTRIES = 4096;
constexpr size_t CACHE_MAX_BYTES = 2u << 20;
// Larger bitmaps (huge sizes) are rendered each time.
constexpr size_t CACHE_MAX_GLYPH_BYTES = 64u << 10;

// What the rendered bitmap depends on besides the character and the flags.
struct FontState {
    FT_Face face;
    FT_Size size;
    FT_Pos x_scale, y_scale;
    FT_UShort x_ppem, y_ppem;
    int32_t load_flags;
    FT_Render_Mode render_mode;
    uint8_t draw_flags;
    int32_t lcd_filter;
    int32_t pixel_size;
    FT_Matrix matrix;
    bool synthetic_bold;

    // Every field must take part here: a setting left out would let bitmaps rendered under its old
    // value be served after a change.
    bool operator==(const FontState &o) const
    {
        return face == o.face && size == o.size && x_scale == o.x_scale && y_scale == o.y_scale && x_ppem == o.x_ppem &&
               y_ppem == o.y_ppem && load_flags == o.load_flags && render_mode == o.render_mode &&
               draw_flags == o.draw_flags && lcd_filter == o.lcd_filter && pixel_size == o.pixel_size &&
               matrix.xx == o.matrix.xx && matrix.xy == o.matrix.xy && matrix.yx == o.matrix.yx &&
               matrix.yy == o.matrix.yy && synthetic_bold == o.synthetic_bold;
    }
};

FontState state_of(const Font *font)
{
    FontState s {};
    s.face = font->face;
    s.size = font->face ? font->face->size : nullptr;
    if (s.size) {
        s.x_scale = s.size->metrics.x_scale;
        s.y_scale = s.size->metrics.y_scale;
        s.x_ppem = s.size->metrics.x_ppem;
        s.y_ppem = s.size->metrics.y_ppem;
    }
    s.load_flags = font->load_flags;
    s.render_mode = font->render_mode;
    s.draw_flags = font->draw_flags;
    s.lcd_filter = font->lcd_filter;
    s.pixel_size = font->pixel_size;
    s.matrix = font->matrix;
    const VerticalFontData *data = vfont_data(font);
    s.synthetic_bold = data && data->synthetic_bold;
    return s;
}

// The character fills the high 32 bits and the flags the low 32, so each combination of flags has
// its own entry.
uint64_t key_of(uint32_t cp, uint32_t flags) { return (static_cast<uint64_t>(cp) << 32) | flags; }

bool cacheable_mode(unsigned char mode)
{
    return mode == FT_PIXEL_MODE_MONO || mode == FT_PIXEL_MODE_GRAY || mode == FT_PIXEL_MODE_LCD ||
           mode == FT_PIXEL_MODE_LCD_V;
}

} // namespace

struct VGlyphCache {
    FontState state {};
    std::unordered_map<uint64_t, VCacheEntry> entries;
    size_t bytes = 0;
    // While collecting, a miss is noted here instead of being rendered.
    bool collecting = false;
    // The vector keeps the order in which misses came; the set beside it keeps a key from being
    // noted twice. They must be filled and cleared together.
    std::vector<uint64_t> noted;
    std::unordered_set<uint64_t> noted_keys;
};

void VGlyphCacheFree::operator()(VGlyphCache *cache) const { delete cache; }

namespace {

// The font's cache, made on first use and emptied when the font's state
// changed since it was filled; null without vertical data or memory.
VGlyphCache *current_cache(Font *font)
{
    VerticalFontData *data = vfont_data(font);
    if (!data || !font->face)
        return nullptr;
    if (!data->glyph_cache) {
        data->glyph_cache.reset(new (std::nothrow) VGlyphCache);
        if (!data->glyph_cache)
            return nullptr;
        data->glyph_cache->state = state_of(font);
    }
    VGlyphCache &cache = *data->glyph_cache;
    const FontState now = state_of(font);
    // A change also drops the noted misses but leaves collecting as it was, so a font that changes
    // size while collecting goes on collecting at the new size.
    if (!(now == cache.state)) {
        cache.entries.clear();
        cache.bytes = 0;
        cache.noted.clear();
        cache.noted_keys.clear();
        cache.state = now;
    }
    return &cache;
}

// Counts pixel data only. Entries without pixels, such as failed loads, add nothing and are
// bounded by the entry limit alone.
size_t entry_bytes(const VCacheEntry &e) { return e.pixels.size(); }

// Takes over the entry and returns its place in the map, or null when the key is already there, in
// which case the older entry stays.
VCacheEntry *store(VGlyphCache &cache, uint64_t key, VCacheEntry &&e)
{
    const size_t size = entry_bytes(e);
    // Checked before inserting, so the new entry survives the emptying. Pointers handed out
    // earlier for this font become invalid here.
    if (cache.entries.size() >= CACHE_MAX_ENTRIES || cache.bytes + size > CACHE_MAX_BYTES) {
        cache.entries.clear();
        cache.bytes = 0;
    }
    auto [it, added] = cache.entries.emplace(key, std::move(e));
    if (!added)
        return nullptr;
    VCacheEntry &stored = it->second;
    // The buffer pointer is set only now that the pixels have reached their final place. Map nodes
    // do not move on a rehash, so it stays valid until the entry is erased.
    if (!stored.pixels.empty())
        stored.glyph.bitmap.buffer = stored.pixels.data();
    cache.bytes += size;
    return &stored;
}

// What a noted miss draws while collecting: nothing.
const VCachedGlyph NOTED_MISS {};

} // namespace

// Loads the character into the face's glyph slot and copies the bitmap out, because the next load
// on that face overwrites the slot.
VCacheEntry vfont_cache_render(Font *font, uint32_t cp, uint32_t flags)
{
    VCacheEntry e;
    VGlyph g;
    e.glyph.loaded = vfont_load_char(font, cp, flags, &g);
    e.glyph.glyph = g;
    // A failed load counts as kept, so the failure is remembered and the character is not tried
    // again at each drawing.
    if (!e.glyph.loaded) {
        e.kept = true;
        return e;
    }
    const FT_Bitmap &bm = font->face->glyph->bitmap;
    const bool turned = (g.flags & VGLYPH_BITMAP) && (g.flags & VGLYPH_SIDEWAYS);
    const size_t stride = static_cast<size_t>(bm.pitch < 0 ? -bm.pitch : bm.pitch);
    const size_t size = bm.buffer ? stride * bm.rows : 0;
    // Only plain outline renderings of a moderate size are kept. A glyph without a buffer, such as
    // a space, passes with size 0.
    e.kept = !(g.flags & VGLYPH_BITMAP) && !turned && (!bm.buffer || cacheable_mode(bm.pixel_mode)) &&
             size <= CACHE_MAX_GLYPH_BYTES;
    if (!e.kept)
        return e;
    e.glyph.bitmap = bm;
    e.glyph.bitmap.buffer = nullptr;
    // The copy has a positive pitch, matching the top-to-bottom order of the rows copied below.
    e.glyph.bitmap.pitch = static_cast<int>(stride);
    if (bm.buffer) {
        // Rows stored top to bottom, whatever the slot's pitch direction.
        e.pixels.resize(size);
        for (unsigned r = 0; r < bm.rows; r++) {
            // With a negative pitch the top row is last in memory: for 3 rows of 4 bytes, row 0 is
            // copied from offset 8.
            const size_t from = bm.pitch >= 0 ? r * stride : (bm.rows - 1 - r) * stride;
            std::memcpy(e.pixels.data() + r * stride, bm.buffer + from, stride);
        }
    }
    return e;
}

const VCachedGlyph *vfont_cached_char(Font *font, uint32_t cp, uint32_t flags)
{
    VGlyphCache *cache = current_cache(font);
    if (!cache)
        return nullptr;
    const uint64_t key = key_of(cp, flags);
    // An entry that is not kept still sits in the map as a marker: it gives null at once, without
    // rendering the glyph just to find that out again.
    if (auto it = cache->entries.find(key); it != cache->entries.end())
        return it->second.kept ? &it->second.glyph : nullptr;
    if (cache->collecting) {
        if (cache->noted_keys.insert(key).second)
            cache->noted.push_back(key);
        // This must not be null, which would tell the caller to load the character itself.
        return &NOTED_MISS;
    }
    const VCacheEntry *stored = store(*cache, key, vfont_cache_render(font, cp, flags));
    return stored && stored->kept ? &stored->glyph : nullptr;
}

void vfont_collect_misses(Font *font, bool on)
{
    if (VGlyphCache *cache = current_cache(font)) {
        cache->collecting = on;
        if (!on) {
            cache->noted.clear();
            cache->noted_keys.clear();
        }
    }
}

// Goes through current_cache, so after a change of size or settings it empties the cache and gives
// 0.
size_t vfont_cached_count(Font *font)
{
    const VGlyphCache *cache = current_cache(font);
    return cache ? cache->entries.size() : 0;
}

std::vector<uint64_t> vfont_cache_take_noted(Font *font)
{
    VGlyphCache *cache = current_cache(font);
    if (!cache)
        return {};
    // The list is moved out, and a moved-from vector has no guaranteed content, hence the clear
    // that follows.
    std::vector<uint64_t> noted = std::move(cache->noted);
    cache->noted.clear();
    cache->noted_keys.clear();
    cache->collecting = false;
    return noted;
}

// The key holds no size or settings, so the entry must have been rendered with those the font has
// now. A key already in the cache keeps its older entry.
void vfont_cache_store(Font *font, uint64_t key, VCacheEntry &&entry)
{
    if (VGlyphCache *cache = current_cache(font))
        store(*cache, key, std::move(entry));
}
