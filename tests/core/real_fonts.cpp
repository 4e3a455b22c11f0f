/*
 * Opens a font system, the emphasis-mark font and the default style's fonts, and sets up layout
 * contexts that use them. realFonts() builds one shared instance on the first call, and a global
 * test environment destroys it after the last test. A run that never asks for it opens no fonts.
 */
#include "tests/core/real_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit/graphics/font.h"

RealFonts::RealFonts()
{
    system = font_system_new();
    const std::string kentenPath = std::string(YOMITE_STAGE_DIR) + "/share/yomite/kenten.otf";
    kenten = font_open_file(system, kentenPath.c_str(), 0);
    styleInitDefault(&style, "default");
    StyleFontEnv env;
    env.readerFonts = system;
    env.emphasisFont = kenten;
    styleCreateFonts(&style, &env);
}

RealFonts::~RealFonts()
{
    // The fonts live in the font system, so they are released before it.
    styleFree(&style);
    font_free(kenten);
    font_system_free(system);
}

void RealFonts::prepare(LayoutContext &ctx, const uint8_t *doc, size_t size, uint8_t *widthCache, uint8_t pages)
{
    // This writes to the shared style, so the value stays until the next prepare.
    style.pages = pages;
    initLayoutContextFromStyle(ctx, &style, kenten, pageGlyphOps());
    setLayoutText(ctx, doc, size, widthCache);
}

namespace {

std::unique_ptr<RealFonts> g_fonts;

// Closes the fonts at the end of the test program and finalises fontconfig,
// so that the leak checker sees its memory released.
class RealFontsEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!g_fonts)
            return;
        g_fonts.reset();
        FcFini();
    }
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new RealFontsEnvironment);

} // namespace

RealFonts &realFonts()
{
    if (!g_fonts)
        g_fonts = std::make_unique<RealFonts>();
    return *g_fonts;
}
