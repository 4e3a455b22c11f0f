// The display style: counts, spacing, margins, colours, the four fonts, the
// background, the line-breaking character sets and the replacement table;
// and the file styles.conf that keeps the named styles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct Font;
struct FontSystem;
struct Image;
struct IniReader;
struct SettingsFile;

// Style flags.
constexpr uint32_t STYLE_TILE_BACKGROUND = 0x01; // clear: stretch the image
constexpr uint32_t STYLE_HANGING = 0x02;         // hanging punctuation
constexpr uint32_t STYLE_ILLUSTRATIONS = 0x04;   // show illustrations
constexpr uint32_t STYLE_STRAIGHT_LINES = 0x08;  // horizontal-line characters as lines
constexpr uint32_t STYLE_PRINT_FORMS = 0x10;     // standard print forms

// The four line-breaking sets, and the dash-like characters drawn as one
// stroke when they follow each other.
enum StyleSetKind { STYLE_NOHEAD, STYLE_NOBOTTOM, STYLE_HANGING_SET, STYLE_NOSEP, STYLE_DASHES };

// A code-point set: the default marker (the built-in set of its kind), none
// (empty), or the code points in the order the user typed them.
struct StyleSet {
    enum State : uint8_t { DEFAULT, NONE, CHARS };
    State state = DEFAULT;
    std::vector<uint32_t> chars; // CHARS only: never empty, no terminator
};

bool operator==(const StyleSet &a, const StyleSet &b);

// The marker text styleSetFromText takes as "the default marker"; compared
// by address, so it can be given to ini_get_raw as the missing-key default.
extern const char STYLE_SET_DEFAULT_TEXT[];

struct StyleReplacePair {
    uint32_t from;
    uint32_t to;
};

// The settings are the fields that styleFields() lists (below) with their
// defaults and ranges; a new Style holds those defaults.
struct Style {
    int32_t chars;         // characters per line
    int32_t lines;         // lines per page
    int32_t charspace;     // extra pixels between characters (may be negative)
    int32_t linespace;     // percent of the main font size
    int32_t pagespace;     // pixels between the two pages of a spread
    uint32_t flags;        // STYLE_TILE_BACKGROUND ... STYLE_PRINT_FORMS
    uint8_t pages;         // 1 or 2
    uint8_t dakuten;       // 0-5
    uint8_t compress;      // 1: punctuation compression
    uint8_t justify;       // 1: columns inside a paragraph end at the foot
    uint8_t fit;           // 1: chars and lines follow the page view's size
    uint8_t boldheadings;  // 1: large and medium headings in the bold face
    uint8_t tcydigits;     // longest run of digits set across the column (0-3)
    uint8_t largeheadings; // 1: large and medium headings in the larger size
    int32_t mgleft;
    int32_t mgtop;
    int32_t mgright;
    int32_t mgbottom;
    uint32_t coltext; // colours 0xRRGGBB
    uint32_t colruby;
    uint32_t colinfo;
    uint32_t colbkgnd;
    StyleSet nohead, nobottom, hanging, nosep;
    StyleSet dashes;
    StyleSet replace; // none or CHARS, never DEFAULT
    std::string name;
    std::string fontmain; // font descriptions
    std::string fontruby;
    std::string fontbold;
    std::string fontinfo;
    std::string bkgndfile;
    std::string fontgothic; // the gothic face's description; empty: the main face
    // Owned; created by styleCreateFonts and styleLoadBackground.
    Font *fontMain = nullptr;
    Font *fontRuby = nullptr;
    Font *fontBold = nullptr;
    Font *fontInfo = nullptr;
    // Made from the descriptions above at the main font's size: the main and
    // bold faces at the larger size, the gothic face (none without one) and
    // the main face slanted.
    Font *fontLarge = nullptr;
    Font *fontLargeBold = nullptr;
    Font *fontGothic = nullptr;
    Font *fontItalic = nullptr;
    Image *bkgndImage = nullptr;

    Style();
    Style(const Style &) = delete; // fonts and image are owned: use styleCopy
    Style &operator=(const Style &) = delete;
    ~Style();
};

// How a field is kept in styles.conf.
enum StyleFieldKind : uint8_t {
    STYLE_FIELD_DECIMAL, // an integer
    STYLE_FIELD_HEX,     // a colour, lower-case hexadecimal without prefix
    STYLE_FIELD_TEXT,    // UTF-8 text
    STYLE_FIELD_SET,     // a line-breaking set: written only when not at the
                         // default marker, a missing key reads as the marker
    STYLE_FIELD_LIST,    // the replacement list: written always, a missing key
                         // reads as none
};

// What a number read from a file outside [min, max] becomes.
enum StyleOutOfRange : uint8_t { STYLE_RANGE_CLAMP, STYLE_RANGE_DEFAULT };

// What has to be made again when a field changed (styleApply).
constexpr uint8_t STYLE_RENEW_FONTS = 0x01;
constexpr uint8_t STYLE_RENEW_BACKGROUND = 0x02;

// Every bit of a field: any difference counts.
constexpr uint32_t STYLE_ANY_CHANGE = 0xFFFFFFFF;

using StyleMember =
    std::variant<int32_t Style::*, uint32_t Style::*, uint8_t Style::*, std::string Style::*, StyleSet Style::*>;

// One setting of a style: its styles.conf key, where it lives in Style, how
// it is kept, its defaults and range, and what a change of it means.
struct StyleField {
    const char *key;
    StyleMember member;
    StyleFieldKind kind;
    int64_t def = 0;                   // numbers: a new style's value
    std::optional<int64_t> missing {}; // numbers: a missing key's value when not def
    int64_t min = INT32_MIN;           // numbers, and the pixel sizes of font
    int64_t max = INT32_MAX;           // descriptions, are kept inside [min, max]
    StyleOutOfRange outside = STYLE_RANGE_CLAMP;
    const char *text = ""; // texts: a new style's and a missing key's value
    uint32_t relayout = 0; // bits whose change needs a new layout
    uint32_t redraw = 0;   // bits whose change needs a redraw
    uint8_t renew = 0;     // STYLE_RENEW_*
};

// The range of a font's pixel size: smaller glyphs cannot be told apart and
// land on each other, larger ones make pages no screen shows and take
// minutes to lay out. The font fields carry it as their min and max.
constexpr int STYLE_FONT_MIN_PIXELS = 4;
constexpr int STYLE_FONT_MAX_PIXELS = 512;

// The fields in styles.conf order.
std::span<const StyleField> styleFields();
// The field of a styles.conf key; none for another key.
const StyleField *styleFieldOf(const char *key);
// value brought inside the field's range: clamped, or the default for a
// field whose values outside read as the default. For a number that is the
// value itself; for a font description its pixel size. styles.conf reading,
// the style dialog and the zoom keys all keep values inside through this.
int64_t styleFieldClamp(const StyleField &field, int64_t value);
// A number field's value widened (int32, uint32 or uint8 member); 0 for the
// other kinds.
int64_t styleFieldNumber(const Style *style, const StyleField &field);
// Stores value, narrowed to the member's type, into a number field.
void styleSetFieldNumber(Style *style, const StyleField &field, int64_t value);
// A text field's string and a set or list field's set (the field must be of
// that kind).
std::string &styleFieldText(Style *style, const StyleField &field);
const std::string &styleFieldText(const Style *style, const StyleField &field);
StyleSet &styleFieldSet(Style *style, const StyleField &field);
const StyleSet &styleFieldSet(const Style *style, const StyleField &field);
// The bits in which the field differs between a and b: for numbers their
// exclusive or, for texts and sets STYLE_ANY_CHANGE or 0 (a set marker
// equals only a marker, none equals none, characters compare by content).
uint32_t styleFieldDifference(const Style *a, const Style *b, const StyleField &field);

// What the style's fonts are opened with; owned by the caller.
struct StyleFontEnv {
    FontSystem *readerFonts = nullptr; // the reader's, for the three page fonts
    FontSystem *infoFonts = nullptr;   // the toolkit's, for the info font (none: readerFonts)
    Font *emphasisFont = nullptr;      // resized to the ruby size; may be none
};

// Defaults of a new style with the given name, all sets at the default
// marker, no replacements, no fonts and no image (frees what was there).
void styleInitDefault(Style *style, const char *name);
// Copies every field except fonts and image (the destination keeps its own).
void styleCopy(Style *dst, const Style *src);
// Frees fonts and image, and empties sets and texts.
void styleFree(Style *style);

// Null or empty text: none; STYLE_SET_DEFAULT_TEXT: the default marker;
// otherwise the code points of the UTF-8 text up to its first invalid
// sequence (skippable code points left out; nothing left: none).
void styleSetFromText(StyleSet *set, const char *text);
// The set's characters as UTF-8 (empty for the marker and none).
std::string styleSetToText(const StyleSet &set);
// The effective set as a new zero-terminated array (mem_free) and its length;
// none for an empty set.
uint32_t *styleGetSet(const Style *style, StyleSetKind kind, int *length);
// The built-in set of a kind as UTF-8.
const char *styleDefaultSetText(StyleSetKind kind);
StyleSet *styleSetOf(Style *style, StyleSetKind kind);
const StyleSet *styleSetOf(const Style *style, StyleSetKind kind);

// The replacement pairs sorted by "from" (mem_free) and their count; none
// when there is no list or it holds no pair.
StyleReplacePair *styleReplacePairs(const Style *style, int *count);

// Drops the fonts and opens them from the four descriptions (the main, bold
// and ruby fonts as page fonts, the info font as an ordinary one); resizes
// the emphasis font to the ruby size. A font that cannot be opened stays
// none; without env (or its reader font system) there are no fonts.
void styleCreateFonts(Style *style, const StyleFontEnv *env);
void styleFreeFonts(Style *style);
// True when the main font draws Japanese (it has kana and kanji). Without
// such a font pages come out blank or as boxes, and a layout without glyphs
// has no meaningful page count.
bool styleHasJapaneseFont(const Style *style);
// What the user is told then, on standard error and in a message box: the
// missing font and the Debian packages that bring one.
constexpr const char STYLE_NO_FONT_ERROR[] =
    "no font with Japanese characters found: pages cannot be drawn. Install a Japanese font, "
    "on Debian the package fonts-noto-cjk or fonts-ipaexfont-mincho.";
constexpr const char STYLE_NO_FONT_MESSAGE[] =
    "日本語の文字を表示できるフォントが見つかりません。\n"
    "日本語フォントを入れてください (Debian では fonts-noto-cjk か fonts-ipaexfont-mincho のパッケージ)。";
// Drops the image and loads bkgndfile (when set) as a 24-bit image; any
// failure leaves none.
void styleLoadBackground(Style *style);
void styleFreeBackground(Style *style);
// A font description with its size replaced by pixels, the rest as it was.
std::string styleFontTextWithPixels(const char *text, int pixels);
// The main font's pixel size, 12 without a font.
int styleMainPixelSize(const Style *style);

// Page-area width and height in pixels for the main font's size; at least 1
// and at most STYLE_MAX_PAGE_AREA each: a spread about twice as wide as a
// large screen, whose image still takes no more than a quarter gigabyte.
constexpr int STYLE_MAX_PAGE_AREA = 8192;
void stylePageSize(const Style *style, int *width, int *height);
void stylePageSizeFor(const Style *style, int pixelSize, int *width, int *height);

// styles.conf in configDir.
constexpr const char *STYLES_FILE = "styles.conf";
constexpr int STYLES_VERSION = 1;

// Frees the style's contents, loads the named style, creates its fonts and
// loads its background image.
void styleSelect(Style *style, const char *configDir, const char *name, const StyleFontEnv *env);
// Reads the style of that name from styles.conf (no fonts, no image); the
// defaults named "default" when there is none. Returns whether it was found.
bool styleLoad(Style *style, const char *configDir, const char *name);

// Compares, copies edited into current, renews fonts and background where
// they changed. 0: no visible change; 1: redraw and refit the window; 2: lay
// out again.
int styleApply(Style *current, const Style *edited, const StyleFontEnv *env);

// Opens styles.conf: the reader and the style count ("num"; 0 when "ver" is
// not 1, in which case the reader is emptied, or when "num" is missing or
// negative).
IniReader *stylesOpenRead(const char *configDir, int *count);
// Reads the selected group into the style (not fonts and image). Missing
// keys get their defaults; values that would break layout are clamped.
void styleReadGroup(IniReader *ini, Style *style);
// Starts writing styles.conf anew with the "styles" group; none when the
// file cannot be created. Finish with settings_file_commit.
SettingsFile *stylesOpenWrite(const char *configDir, int count);
void styleWriteGroup(FILE *fp, int index, const Style *style);
// Writes the styles as styles.conf; false (the old file unchanged) on failure.
bool stylesWriteAll(const char *configDir, const Style *const *styles, int count);
