#include "tests/core/real_fonts.h"

#include <string>

#include "toolkit/graphics/font.h"

RealFonts::RealFonts() {
    system = font_system_new();
    const std::string kentenPath = std::string(YOMITE_STAGE_DIR) + "/share/yomite/kenten.otf";
    kenten = font_open_file(system, kentenPath.c_str(), 0);
    styleInitDefault(&style, "default");
    StyleFontEnv env;
    env.readerFonts = system;
    env.emphasisFont = kenten;
    styleCreateFonts(&style, &env);
}

RealFonts::~RealFonts() {
    styleFree(&style);
    font_free(kenten);
    font_system_free(system);
}

void RealFonts::prepare(LayoutContext& ctx, const uint8_t* doc, size_t size, uint8_t* widthCache, uint8_t pages) {
    style.pages = pages;
    initLayoutContextFromStyle(ctx, &style, kenten, pageGlyphOps());
    setLayoutText(ctx, doc, size, widthCache);
}

RealFonts& realFonts() {
    static RealFonts fonts;
    return fonts;
}
