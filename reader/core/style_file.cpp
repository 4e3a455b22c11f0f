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

// A group that lacks these colours reads them differently from a new style.
constexpr uint32_t MISSING_COLRUBY = 0x400000;
constexpr uint32_t MISSING_COLINFO = 0x007200;

struct IniDeleter {
    void operator()(IniReader *ini) const { ini_free(ini); }
};
using IniPtr = std::unique_ptr<IniReader, IniDeleter>;

std::string text(const IniReader *ini, const char *key, const char *def) { return ini_get_raw(ini, key, def); }

// Keeps values from a file inside what the layout and drawing can work with:
// no empty or negative line or page counts and no unbounded page sizes.
void clampValues(Style *s)
{
    s->chars = std::clamp(s->chars, 1, 200);
    s->lines = std::clamp(s->lines, 1, 200);
    s->charspace = std::clamp(s->charspace, -200, 200);
    s->linespace = std::clamp(s->linespace, 0, 1000);
    s->pagespace = std::clamp(s->pagespace, 0, 1000);
    s->mgleft = std::clamp(s->mgleft, 0, 1000);
    s->mgtop = std::clamp(s->mgtop, 0, 1000);
    s->mgright = std::clamp(s->mgright, 0, 1000);
    s->mgbottom = std::clamp(s->mgbottom, 0, 1000);
}

void putSet(FILE *fp, const char *key, const StyleSet &set)
{
    if (set.state != StyleSet::DEFAULT)
        ini_put_text(fp, key, styleSetToText(set).c_str());
}

} // namespace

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
    const Style d; // the defaults
    style->name = text(ini, "name", "");
    style->pages = ini_get_int(ini, "pages", d.pages) == 2 ? 2 : 1;
    style->chars = ini_get_int(ini, "chars", d.chars);
    style->lines = ini_get_int(ini, "lines", d.lines);
    style->charspace = ini_get_int(ini, "charspace", d.charspace);
    style->linespace = ini_get_int(ini, "linespace", d.linespace);
    style->pagespace = ini_get_int(ini, "pagespace", d.pagespace);
    style->flags = uint32_t(ini_get_int(ini, "flags", int(d.flags)));
    int dakuten = ini_get_int(ini, "dakuten", d.dakuten);
    style->dakuten = dakuten >= 0 && dakuten <= 5 ? uint8_t(dakuten) : d.dakuten;
    style->mgleft = ini_get_int(ini, "mgleft", d.mgleft);
    style->mgright = ini_get_int(ini, "mgright", d.mgright);
    style->mgtop = ini_get_int(ini, "mgtop", d.mgtop);
    style->mgbottom = ini_get_int(ini, "mgbottom", d.mgbottom);
    style->coltext = ini_get_hex(ini, "coltext", d.coltext);
    style->colruby = ini_get_hex(ini, "colruby", MISSING_COLRUBY);
    style->colinfo = ini_get_hex(ini, "colinfo", MISSING_COLINFO);
    style->colbkgnd = ini_get_hex(ini, "colbkgnd", d.colbkgnd);
    style->fontmain = text(ini, "fontmain", d.fontmain.c_str());
    style->fontruby = text(ini, "fontruby", d.fontruby.c_str());
    style->fontbold = text(ini, "fontbold", d.fontbold.c_str());
    style->fontinfo = text(ini, "fontinfo", d.fontinfo.c_str());
    style->bkgndfile = text(ini, "bkgndfile", "");
    styleSetFromText(&style->nohead, ini_get_raw(ini, "nohead", STYLE_SET_DEFAULT_TEXT));
    styleSetFromText(&style->nobottom, ini_get_raw(ini, "nobottom", STYLE_SET_DEFAULT_TEXT));
    styleSetFromText(&style->hanging, ini_get_raw(ini, "hanging", STYLE_SET_DEFAULT_TEXT));
    styleSetFromText(&style->nosep, ini_get_raw(ini, "nosep", STYLE_SET_DEFAULT_TEXT));
    styleSetFromText(&style->replace, ini_get_raw(ini, "replace", nullptr));
    // Styles saved before these keys existed read them as on.
    style->compress = ini_get_int(ini, "compress", 1) != 0;
    style->justify = ini_get_int(ini, "justify", 1) != 0;
    clampValues(style);
}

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
    styleFree(style);
    styleLoad(style, configDir, wanted.c_str());
    styleCreateFonts(style, env);
    styleLoadBackground(style);
}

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
    ini_put_text(fp, "name", s->name.c_str());
    ini_put_int(fp, "pages", s->pages);
    ini_put_int(fp, "chars", s->chars);
    ini_put_int(fp, "lines", s->lines);
    ini_put_int(fp, "charspace", s->charspace);
    ini_put_int(fp, "linespace", s->linespace);
    ini_put_int(fp, "pagespace", s->pagespace);
    ini_put_int(fp, "flags", int(s->flags));
    ini_put_int(fp, "dakuten", s->dakuten);
    ini_put_int(fp, "mgleft", s->mgleft);
    ini_put_int(fp, "mgright", s->mgright);
    ini_put_int(fp, "mgtop", s->mgtop);
    ini_put_int(fp, "mgbottom", s->mgbottom);
    ini_put_hex(fp, "coltext", s->coltext);
    ini_put_hex(fp, "colruby", s->colruby);
    ini_put_hex(fp, "colinfo", s->colinfo);
    ini_put_hex(fp, "colbkgnd", s->colbkgnd);
    ini_put_text(fp, "fontmain", s->fontmain.c_str());
    ini_put_text(fp, "fontruby", s->fontruby.c_str());
    ini_put_text(fp, "fontbold", s->fontbold.c_str());
    ini_put_text(fp, "fontinfo", s->fontinfo.c_str());
    ini_put_text(fp, "bkgndfile", s->bkgndfile.c_str());
    putSet(fp, "nohead", s->nohead);
    putSet(fp, "nobottom", s->nobottom);
    putSet(fp, "hanging", s->hanging);
    putSet(fp, "nosep", s->nosep);
    ini_put_text(fp, "replace", styleSetToText(s->replace).c_str());
    ini_put_int(fp, "compress", s->compress ? 1 : 0);
    ini_put_int(fp, "justify", s->justify ? 1 : 0);
}

bool stylesWriteAll(const char *configDir, const Style *const *styles, int count)
{
    SettingsFilePtr file(stylesOpenWrite(configDir, count));
    if (!file)
        return false;
    for (int i = 0; i < count; i++)
        styleWriteGroup(settings_file_stream(file.get()), i, styles[i]);
    return settings_file_commit(file.release());
}
