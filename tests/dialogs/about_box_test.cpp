// The about box: the caller's text and extra lines, OK, and the licence
// shown in a message box over it.
#include <gtest/gtest.h>

#include "tests/dialogs/dialog_driver.h"
#include "toolkit/dialogs/about_box.h"
#include "toolkit/dialogs/library_versions.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/label.h"
#include "yomite_version.h"

namespace {

std::vector<std::string> labels_of(Window *d)
{
    std::vector<std::string> out;
    // The walk starts at the window itself and stays inside it, so the texts come in widget order
    // and other windows add nothing.
    for (Widget *c = d; c; c = widget_next_in(c, d))
        if (Label *l = widget_as<Label>(c))
            out.push_back(l->text.text);
    return out;
}

using AboutBoxTest = DialogTest;

TEST_F(AboutBoxTest, ShowsTheTextAndTheCallersLines)
{
    std::vector<std::string> seen;
    // Starts as true so that the test fails if the step that looks for the button never runs.
    bool licenceButton = true;
    // about_box does not return until the box is closed, so the steps are queued before the call;
    // Return ends the box.
    script({[&](Window *d) {
                seen = labels_of(d);
                licenceButton = widget_find_by_id(d, 100) != nullptr;
                return true;
            },
            driver_.key(XK_Return)});
    const std::vector<std::string> lines {"本文: Noto Serif CJK JP", "FreeType 2.13"};
    about_box(owner_, "yomite ver " YOMITE_VERSION, nullptr, lines);
    EXPECT_TRUE(script_done());
    // The caller's lines share one label, joined by a line break. The version is spelled out, so
    // this line changes with YOMITE_VERSION.
    EXPECT_EQ(seen, (std::vector<std::string> {"yomite ver 2.0.4", "本文: Noto Serif CJK JP\nFreeType 2.13"}));
    EXPECT_FALSE(licenceButton);
}

TEST_F(AboutBoxTest, LicenseOpensAMessageBoxOverIt)
{
    Window *about = nullptr;
    std::vector<std::string> licence;
    // The address of the about box is kept first, so that later steps can tell it from the message
    // box. Return closes only the upper one.
    script({DialogDriver::remember(&about), driver_.click(100),
            DialogDriver::over(&about, [&](Window *d) { licence = labels_of(d); }), driver_.key(XK_Return),
            DialogDriver::back_to(&about), driver_.close()});
    about_box(owner_, "yomite", "使用許諾の文", {});
    EXPECT_TRUE(script_done());
    EXPECT_EQ(licence, std::vector<std::string> {"使用許諾の文"});
}

TEST(LibraryVersions, NameEachLibraryWithADottedVersion)
{
    const std::vector<std::string> v = library_versions();
    ASSERT_EQ(v.size(), 5u);
    for (const char *name : {"FreeType ", "fontconfig ", "libpng ", "libjpeg ", "zlib "}) {
        bool found = false;
        for (const std::string &l : v)
            found |= l.rfind(name, 0) == 0 && l.size() > std::string(name).size();
        EXPECT_TRUE(found) << name;
    }
}

} // namespace
