// styles.conf reading: every style group the file counts, with the sets,
// replacement pairs and page size derived from it, a style looked up by
// name, and the styles written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "reader/core/style.h"
#include "toolkit/base/alloc.h"
#include "toolkit/base/ini_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Bounds both arrays below: a file that counts 20 groups has its first 8 read at most.
constexpr int MAX_STYLES = 8;

// Derives everything a reader would ask of a style. The returned blocks belong to the caller and
// are freed at once; only the page size is checked.
void useStyle(const Style &style)
{
    for (StyleSetKind kind : {STYLE_NOHEAD, STYLE_NOBOTTOM, STYLE_HANGING_SET, STYLE_NOSEP}) {
        int length = -1;
        mem_free(styleGetSet(&style, kind, &length));
        styleSetToText(*styleSetOf(&style, kind));
    }
    int count = 0;
    mem_free(styleReplacePairs(&style, &count));
    int w = 0, h = 0;
    // Tiny, ordinary and huge values: both sides of the page must stay within 1 to
    // STYLE_MAX_PAGE_AREA for each.
    for (int px : {1, 12, 400}) {
        stylePageSizeFor(&style, px, &w, &h);
        if (w < 1 || h < 1 || w > STYLE_MAX_PAGE_AREA || h > STYLE_MAX_PAGE_AREA)
            std::abort();
    }
}

// Defines what has to survive writing and reading back. A setting added to Style goes unchecked by
// the round trip until it is compared here; the opened font fontMain is not part of the
// comparison.
bool sameStyle(const Style &a, const Style &b)
{
    return a.name == b.name && a.pages == b.pages && a.chars == b.chars && a.lines == b.lines &&
           a.charspace == b.charspace && a.linespace == b.linespace && a.pagespace == b.pagespace &&
           a.flags == b.flags && a.dakuten == b.dakuten && a.mgleft == b.mgleft && a.mgtop == b.mgtop &&
           a.mgright == b.mgright && a.mgbottom == b.mgbottom && a.coltext == b.coltext && a.colruby == b.colruby &&
           a.colinfo == b.colinfo && a.colbkgnd == b.colbkgnd && a.fontmain == b.fontmain && a.fontruby == b.fontruby &&
           a.fontbold == b.fontbold && a.fontinfo == b.fontinfo && a.bkgndfile == b.bkgndfile && a.nohead == b.nohead &&
           a.nobottom == b.nobottom && a.hanging == b.hanging && a.nosep == b.nosep && a.replace == b.replace;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string dir = fuzz::scratchDir();
    fuzz::writeScratch(STYLES_FILE, data, size);
    int count = 0;
    IniReader *ini = stylesOpenRead(dir.c_str(), &count);
    if (count < 0)
        std::abort();
    auto styles = std::make_unique<Style[]>(MAX_STYLES);
    const Style *list[MAX_STYLES];
    int n = 0;
    // Stops at the file's count, at the cap or at the first group that cannot be selected.
    // Afterwards n is the number of styles read, and just the first n entries of list are set.
    for (; n < count && n < MAX_STYLES && ini_select_group_number(ini, n); n++) {
        styleReadGroup(ini, &styles[n]);
        useStyle(styles[n]);
        list[n] = &styles[n];
    }
    ini_free(ini);

    Style byName;
    styleLoad(&byName, dir.c_str(), n > 0 ? styles[0].name.c_str() : "default");
    useStyle(byName);

    // A directory of its own keeps the written styles apart from the input file.
    const std::string out = dir + "/out";
    // Static, so mkdir runs once per process: the scratch directory stays the same, and a second
    // call would fail because the directory exists.
    static bool made = [&] { return mkdir(out.c_str(), 0700) == 0; }();
    (void)made;
    if (!stylesWriteAll(out.c_str(), list, n))
        std::abort();
    int written = 0;
    ini = stylesOpenRead(out.c_str(), &written);
    // The written file must count exactly the styles handed over, also when n is 0.
    if (written != n)
        std::abort();
    for (int i = 0; i < n; i++) {
        Style again;
        if (!ini_select_group_number(ini, i))
            std::abort();
        styleReadGroup(ini, &again);
        if (!sameStyle(styles[i], again))
            std::abort(); // a style lost in writing
    }
    ini_free(ini);
    return 0;
}
