// The vertical glyph layer of page fonts: a font's vertical forms from GSUB
// and VORG, measuring and drawing characters down a column, sideways and
// ruby forms, NLC kanji forms and horizontal-in-vertical runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "toolkit/graphics/font.h"
#include "toolkit/graphics/glyph_map.h"
#include "toolkit/graphics/opentype.h"
#include "toolkit/graphics/pixbuf.h"

enum : uint32_t {
    VGLYPH_SIDEWAYS = 0x01,
    VGLYPH_RUBY = 0x02,
    VGLYPH_HALFWIDTH = 0x04,
    VGLYPH_THIRDWIDTH = 0x08,
    VGLYPH_NLC = 0x10,
    VGLYPH_BELOW = 0x20,
    VGLYPH_LINE = 0x40, // drawn as a line character, though not one of the built-in ones
    VGLYPH_SUBSTITUTED = 0x10000,
    VGLYPH_BITMAP = 0x20000,
};

constexpr uint32_t VFONT_KANA_FIRST = 0x3040;
constexpr uint32_t VFONT_KANA_LAST = 0x30FF;

struct VGlyphCache;
struct VGlyphCacheFree {
    void operator()(VGlyphCache *cache) const;
};
struct VAdvanceCache;
struct VAdvanceCacheFree {
    void operator()(VAdvanceCache *cache) const;
};

// The `ext` of a page font.
struct VerticalFontData {
    VertOrigins vorg; // vorg.present is 0 when the font has no VORG
    GlyphMapPtr vert_map;
    GlyphMapPtr ruby_map;
    GlyphMapPtr hwid_map;
    GlyphMapPtr twid_map;
    GlyphMapPtr nlck_map;
    uint32_t kana_full[6] = {}; // one bit per code point U+3040-U+30FF
    uint32_t has_vrt2 = 0;
    // Outlines thickened by FreeType's emboldening (a bold face stood in for
    // by the regular one); advances stay those of the regular face.
    bool synthetic_bold = false;
    std::unique_ptr<VGlyphCache, VGlyphCacheFree> glyph_cache;       // made on first use
    std::unique_ptr<VAdvanceCache, VAdvanceCacheFree> advance_cache; // made on first use
};

// One loaded glyph: placement relative to (cell left, pen y), advances in
// pixels, and the caller's flags with the result bits added.
struct VGlyph {
    int left = 0;
    int top = 0;
    int advance = 0;   // along the column (horizontal when turned sideways)
    int h_advance = 0; // rounded horizontal advance
    uint32_t flags = 0;
    uint32_t glyph = 0; // glyph index after substitution
};

// Opens a page font in `fs` from a description text. A description that
// names no family and no file (also the fallback for one whose file cannot be
// opened) is matched with lang "ja", so that the default face covers
// Japanese.
Font *vfont_open(FontSystem *fs, const char *text, bool ruby);
void vfont_free_data(void *data);
VerticalFontData *vfont_data(const Font *font);

// True when both fonts draw from the same face of the same font file.
bool vfont_same_face(const Font *a, const Font *b);
// Turns synthetic emboldening of the page font on or off.
void vfont_set_synthetic_bold(Font *font, bool on);

// Line characters (dashes and horizontal rules) are drawn as one stroke down
// the column that fills the character's whole advance, so that a run of them
// shows no seam; without a vertical form in the font such a character is
// turned, as a sideways one is. VGLYPH_LINE makes any character one.
bool vfont_is_line_char(uint32_t cp);

bool vfont_load_char(Font *font, uint32_t cp, uint32_t flags, VGlyph *out);
bool vfont_load_glyph(Font *font, uint32_t glyph, uint32_t flags, VGlyph *out);
// vfont_load_glyph for an upright glyph of a horizontal run, its outline
// scaled horizontally by x_scale (16.16) about its origin and then moved
// right by x_shift (26.6 pixels).
bool vfont_load_glyph_squeezed(Font *font, uint32_t glyph, FT_Fixed x_scale, FT_Pos x_shift, VGlyph *out);

// A rendered character of the font's glyph cache: the VGlyph and a copy of
// the glyph slot's bitmap (buffer pointing into the entry).
struct VCachedGlyph {
    bool loaded = false; // false: vfont_load_char failed for it
    VGlyph glyph;
    FT_Bitmap bitmap {};
};

// The character as vfont_load_char would load and render it, from the font's
// cache of rendered glyphs (filled on a miss, bounded in size, emptied when
// the font's size or rendering settings change). Null when the font has no
// vertical data or the glyph is not kept (embedded bitmaps, other bitmap
// kinds): load it with vfont_load_char then. The entry stays valid until the
// next call for the font.
const VCachedGlyph *vfont_cached_char(Font *font, uint32_t cp, uint32_t flags);

// Collecting misses: while on, a character missing from the font's cache is
// noted instead of being rendered, and vfont_cached_char gives an entry that
// is not loaded (so nothing is drawn for it). Turning it off forgets what
// was noted.
void vfont_collect_misses(Font *font, bool on);
// Renders the characters the fonts noted while collecting, on a few threads
// when there are enough of them and more than one CPU, each with its own
// FreeType library and face of the font's file at the font's size and
// settings, and stores them in each font's cache from the calling thread;
// collecting ends. A font whose face cannot be opened again renders its own
// on the calling thread. The bitmaps are those the font renders itself.
void vfont_render_noted(Font *const *fonts, int count);
// False when the process may run on one CPU only: noted glyphs are then
// rendered one after the other, and noting them first gains nothing.
bool vfont_renders_in_parallel();
// The number of characters the font's cache holds now.
size_t vfont_cached_count(Font *font);

// The advance vfont_load_char gives the character, read from the glyph's
// metrics without rendering it; false when the glyph cannot be loaded.
bool vfont_measure_char(Font *font, uint32_t cp, uint32_t flags, int *advance);
// The same from the font's advance cache (0 for a glyph that cannot be
// loaded); emptied when the font's size or hinting changes.
int vfont_char_advance(Font *font, uint32_t cp, uint32_t flags);
// The cached width of a horizontal run of up to three 7-bit characters
// (-1 until it is stored there), or null for a run the cache does not keep.
int *vfont_tcy_width_slot(Font *font, const char *ascii, int count, uint32_t flags);

int vfont_chars_advance(Font *font, const uint32_t *cps, int count, uint32_t flags);
int vfont_draw_chars(Font *font, PixBuf *pixbuf, int x, int y, const uint32_t *cps, int count, uint32_t colour,
                     uint32_t flags);

// A run wider than the font's em is squeezed horizontally to the em, so the
// width is at most pixel_size.
int vfont_tcy_width(Font *font, const char *ascii, int count, uint32_t flags);
void vfont_draw_tcy(Font *font, PixBuf *pixbuf, int x, int y, const char *ascii, int count, uint32_t colour,
                    uint32_t flags);

// True when the kana advance cache holds `cp`.
bool vfont_kana_cached(const Font *font, uint32_t cp);
