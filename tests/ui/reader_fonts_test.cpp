// The real yomite on Xvfb with a fontconfig configuration that finds no
// font with Japanese characters: the user is told on standard error and in
// a message box which font is missing and which package brings one, and the
// program runs on and ends normally.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/ui/reader_run.h"

namespace {

using e2e::Reader;
using e2e::TempHome;

const XvfbServer &server() { return xvfb_shared(true); }

struct FontSetting {
    const char *name;
    const char *fontDir; // the one folder fontconfig looks in
};

void PrintTo(const FontSetting &f, std::ostream *os) { *os << f.name; }

class WithoutJapaneseFont : public testing::TestWithParam<FontSetting> { };

TEST_P(WithoutJapaneseFont, TellsWhatToInstall)
{
    if (!server().ok())
        GTEST_SKIP() << "Xvfb cannot be started: " << server().error();
    const FontSetting &f = GetParam();
    TempHome home;
    std::string fontDir = f.fontDir ? f.fontDir : home.dir + "/no-fonts";
    if (f.fontDir && !std::filesystem::exists(fontDir))
        GTEST_SKIP() << fontDir << " is missing (fonts-dejavu-core)";
    const std::string conf = home.dir + "/fonts.conf";
    e2e::writeFile(conf, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fontDir + "</dir><cachedir>" + home.dir +
                             "/fc-cache</cachedir></fontconfig>\n");
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({}, {"FONTCONFIG_FILE=" + conf}));
    XWin err = r.waitTitle("error");
    ASSERT_NE(err, 0u) << r.stderrText();
    EXPECT_TRUE(e2e::waitFor([&] { return r.stderrText().find("fonts-noto-cjk") != std::string::npos; }))
        << r.stderrText();
    EXPECT_NE(r.stderrText().find("[Error] no font with Japanese characters"), std::string::npos) << r.stderrText();
    r.focus(err);
    r.tap(XK_o); // OK(O)
    EXPECT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "error"; }) == 0; }));
    XWin w = r.waitTitle("yomite");
    ASSERT_NE(w, 0u);
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
}

INSTANTIATE_TEST_SUITE_P(Fonts, WithoutJapaneseFont,
                         testing::Values(FontSetting {"NoFonts", nullptr},
                                         FontSetting {"LatinOnly", "/usr/share/fonts/truetype/dejavu"}),
                         [](const testing::TestParamInfo<FontSetting> &i) { return std::string(i.param.name); });

} // namespace
