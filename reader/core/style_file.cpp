// styles.conf: reading and writing named styles, loading and selecting one.
//
// [styles] holds ver=1 and num, the number of style groups; the groups "0",
// "1", ... hold one style each. A set key is written only when the set is not
// at the default marker (empty value: an empty set); "replace" always.
#include "reader/core/style.h"

#include "toolkit/base/ini_reader.h"
#include "toolkit/base/ini_writer.h"

#include <algorithm>
#include <memory>

namespace {

struct IniDeleter {
    void operator()(IniReader *ini) const { ini_free(ini); }
};
using IniPtr = std::unique_ptr<IniReader, IniDeleter>;

void readField(IniReader *ini, Style *style, const StyleField &f)
{
    // Decimal numbers are clamped to the field's range, fallback included; hex values are taken as
    // read.
    switch (f.kind) {
    case STYLE_FIELD_DECIMAL: {
        // An absent key reads as the field's missing value where it has one, else as its def.
        const int64_t value = ini_get_int(ini, f.key, int(f.missing.value_or(f.def)));
        styleSetFieldNumber(style, f, styleFieldClamp(f, value));
        break;
    }
    case STYLE_FIELD_HEX:
        styleSetFieldNumber(style, f, ini_get_hex(ini, f.key, uint32_t(f.missing.value_or(f.def))));
        break;
    case STYLE_FIELD_TEXT: styleFieldText(style, f) = ini_get_raw(ini, f.key, f.text); break;
    case STYLE_FIELD_SET:
        // The fallback is the default marker, which is how a set that writeField left out comes
        // back as DEFAULT.
        styleSetFromText(&styleFieldSet(style, f), ini_get_raw(ini, f.key, STYLE_SET_DEFAULT_TEXT));
        break;
    case STYLE_FIELD_LIST: styleSetFromText(&styleFieldSet(style, f), ini_get_raw(ini, f.key, nullptr)); break;
    }
}

void writeField(FILE *fp, const Style *style, const StyleField &f)
{
    switch (f.kind) {
    case STYLE_FIELD_DECIMAL: ini_put_int(fp, f.key, int(styleFieldNumber(style, f))); break;
    case STYLE_FIELD_HEX: ini_put_hex(fp, f.key, uint32_t(styleFieldNumber(style, f))); break;
    case STYLE_FIELD_TEXT: ini_put_text(fp, f.key, styleFieldText(style, f).c_str()); break;
    case STYLE_FIELD_SET:
        // Left out rather than written empty, since an empty value would read back as an empty
        // set.
        if (styleFieldSet(style, f).state != StyleSet::DEFAULT)
            ini_put_text(fp, f.key, styleSetToText(styleFieldSet(style, f)).c_str());
        break;
    case STYLE_FIELD_LIST: ini_put_text(fp, f.key, styleSetToText(styleFieldSet(style, f)).c_str()); break;
    }
}

} // namespace

// The caller frees the reader. When the group or the version does not match, the reader is cleared
// and count is 0, so no group of an unknown layout is read. A negative num also counts as 0.
IniReader *stylesOpenRead(const char *configDir, int *count)
{
    IniReader *ini = ini_load(configDir, STYLES_FILE);
    int n = 0;
    if (ini_select_group(ini, "styles") && ini_get_int(ini, "ver", 0) == STYLES_VERSION)
        n = std::max(ini_get_int(ini, "num", 0), 0);
    else
        ini_clear(ini);
    if (count)
        *count = n;
    return ini;
}

void styleReadGroup(IniReader *ini, Style *style)
{
    // Reading and writing walk the same field table, so a field added there is both loaded and
    // saved.
    for (const StyleField &f : styleFields())
        readField(ini, style, f);
}

// Fills the style from the first group with that name, so a later duplicate is never reached. With
// no match, or a null name, the style gets the defaults and the result is false.
bool styleLoad(Style *style, const char *configDir, const char *name)
{
    int count = 0;
    IniPtr ini(stylesOpenRead(configDir, &count));
    // The groups are numbered from 0 without gaps; the first missing one
    // ends the search whatever "num" claims.
    for (int i = 0; name && i < count && ini_select_group_number(ini.get(), i); i++) {
        if (ini_value_equals(ini.get(), "name", name, false)) {
            styleReadGroup(ini.get(), style);
            return true;
        }
    }
    styleInitDefault(style, "default");
    return false;
}

void styleSelect(Style *style, const char *configDir, const char *name, const StyleFontEnv *env)
{
    std::string wanted = name ? name : ""; // name may point into the style
    // The old style is released before the new values are read over it; from here on only the copy
    // of the name may be used.
    styleFree(style);
    styleLoad(style, configDir, wanted.c_str());
    // Fonts and background are opened from the descriptions just loaded, so both come after
    // styleLoad. Opening may also rewrite a font description whose size is out of range.
    styleCreateFonts(style, env);
    styleLoadBackground(style);
}

// Leaves the file open after the header; the caller writes count groups, numbered from 0, and then
// commits.
SettingsFile *stylesOpenWrite(const char *configDir, int count)
{
    SettingsFile *file = ini_create(configDir, STYLES_FILE);
    if (!file)
        return nullptr;
    FILE *fp = settings_file_stream(file);
    ini_put_group(fp, "styles");
    ini_put_int(fp, "ver", STYLES_VERSION);
    ini_put_int(fp, "num", count);
    return file;
}

void styleWriteGroup(FILE *fp, int index, const Style *s)
{
    ini_put_group_number(fp, index);
    for (const StyleField &f : styleFields())
        writeField(fp, s, f);
}

bool stylesWriteAll(const char *configDir, const Style *const *styles, int count)
{
    SettingsFilePtr file(stylesOpenWrite(configDir, count));
    if (!file)
        return false;
    for (int i = 0; i < count; i++)
        styleWriteGroup(settings_file_stream(file.get()), i, styles[i]);
    // release() hands the file over to the commit, so the holder does not dispose of it a second
    // time.
    return settings_file_commit(file.release());
}
