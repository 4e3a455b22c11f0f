// Start-up options, directories and the shared style file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/backend/app_session.h"
#include "toolkit/graphics/font.h"
#include "toolkit/backend/theme.h"
#include "toolkit/base/result.h"
#include "toolkit/base/str.h"

namespace {

const XvfbServer &server() { return xvfb_shared(false); }

// A macro, because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper and the test would go on. The do-while makes it one statement that takes a
// semicolon.
#define NEED_SERVER()                                                                                                  \
    do {                                                                                                               \
        if (!server().ok())                                                                                            \
            GTEST_SKIP() << "no Xvfb: " << server().error();                                                           \
    } while (0)

// One command line and what start-up should make of it. A null wmname or wmclass expects the
// option to be unset, since EXPECT_STREQ takes two null pointers as equal.
struct OptionCase {
    const char *name;
    std::vector<std::string> extra; // after the program name and --display=
    std::vector<std::string> rest;  // expected non-options, in order
    const char *wmname;
    const char *wmclass;
    bool debug;
};

class StartupOptions : public testing::TestWithParam<OptionCase> { };

// Checks that app_init moves the toolkit's own options to the front of argv and leaves the
// application's arguments from index first on. The session is not opened, as only the parsing
// matters.
TEST_P(StartupOptions, TakesToolkitOptionsOut)
{
    NEED_SERVER();
    const OptionCase &c = GetParam();
    AppSession s(server().display(), c.extra, false);
    ASSERT_EQ(s.initResult, 0);
    int argc = static_cast<int>(s.args.size());
    std::vector<std::string> rest;
    // Read from argv, the array app_init reorders; s.args keeps the order in which the arguments
    // were given.
    for (int i = s.first; i < argc; i++)
        rest.push_back(s.argv[static_cast<size_t>(i)]);
    EXPECT_EQ(rest, c.rest);
    // The remaining arguments fill the tail. For "book.txt --wmname=reader" argc is 4 with the
    // program name and the display, one argument remains, and first is 3.
    EXPECT_EQ(s.first, argc - static_cast<int>(c.rest.size()));
    EXPECT_STREQ(g_app->optDisplay, server().display().c_str());
    EXPECT_STREQ(g_app->optWmname, c.wmname);
    EXPECT_STREQ(g_app->optWmclass, c.wmclass);
    EXPECT_EQ((g_app->flags & APP_DEBUG_MODE) != 0, c.debug);
}

const OptionCase OPTION_CASES[] = {
    {"FileOnly", {"book.txt"}, {"book.txt"}, nullptr, nullptr, false},
    {"OptionAfterFileMovesFront", {"book.txt", "--wmname=reader"}, {"book.txt"}, "reader", nullptr, false},
    {"ValueAsNextArgument", {"--wmclass", "Reader", "book.txt"}, {"book.txt"}, nullptr, "Reader", false},
    {"AfterDoubleDashNotAnOption", {"--", "--wmname=x"}, {"--wmname=x"}, nullptr, nullptr, false},
    {"UnknownStaysForTheApplication", {"--help", "a.txt"}, {"--help", "a.txt"}, nullptr, nullptr, false},
    {"DebugModeNoArguments", {"--debug-mode"}, {}, nullptr, nullptr, true},
    {"MixedOrderKept", {"a", "--debug-mode", "b", "--trfile=x.rtr"}, {"a", "b"}, nullptr, nullptr, true},
};

// The case name becomes the last part of the test name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Table, StartupOptions, testing::ValuesIn(OPTION_CASES),
                         [](const testing::TestParamInfo<OptionCase> &i) { return std::string(i.param.name); });

// Calls app_init without an AppSession, so after a success the caller has to call app_end. The
// strings and the pointer array are static because tests read g_app after this returns; the next
// call replaces them.
int init_with(std::vector<std::string> args)
{
    static std::vector<std::string> keep;
    keep = std::move(args);
    static std::vector<char *> argv;
    argv.clear();
    for (std::string &a : keep)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int first;
    return app_init(static_cast<int>(keep.size()), argv.data(), &first);
}

TEST(StartupOptionsExit, DisplayValueAsNextArgument)
{
    NEED_SERVER();
    ASSERT_EQ(init_with({"prog", "--display", server().display(), "f"}), 0);
    EXPECT_STREQ(g_app->optDisplay, server().display().c_str());
    app_end();
}

TEST(StartupOptionsExit, HelpPrintsAndExitsZero)
{
    NEED_SERVER();
    // This style runs the test program afresh for the child instead of carrying on from a bare
    // fork, which matters once the parent may have threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The option ends the process inside app_init, so the call can only be made in the child of a
    // death test.
    EXPECT_EXIT(init_with({"prog", "--help-ruv", "--display=" + server().display()}), testing::ExitedWithCode(0), "");
}

// "--display" stands last, so there is no next argument to take as its value. The exit status is 0
// here as well; only the message tells the error from a request for help.
TEST(StartupOptionsExit, MissingValueIsAnErrorWithHelp)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(init_with({"prog", "f", "--display"}), testing::ExitedWithCode(0), "option requires value: --display");
}

// After a failed start g_app must be null again, so there is no app_end here. The whole of
// standard error is compared, so a second line would fail the test.
TEST(StartupOptionsExit, UnopenableDisplayFailsWithOneLine)
{
    testing::internal::CaptureStderr();
    int rc = init_with({"prog", "--display=:64999"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(err, "[Error] open display \":64999\"\n");
}

// Environment changes undone at the end of a test.
class EnvGuard {
public:
    // Keeps the pointer to the name, which must outlive the guard (the tests pass literals). The
    // value is copied, because a later setenv may invalidate what getenv returned.
    explicit EnvGuard(const char *name) : name_(name)
    {
        const char *v = getenv(name);
        had_ = v != nullptr;
        if (v)
            old_ = v;
    }
    ~EnvGuard()
    {
        // A variable that was set to nothing is set to nothing again; only one that did not exist
        // is removed.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    std::string old_;
};

std::string exe_dir()
{
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length; a
    // failure (-1) gives an empty string.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return p.substr(0, p.rfind('/'));
}

TEST(Directories, DataDirFromEnvironmentOrExecutable)
{
    NEED_SERVER();
    EnvGuard g("RUV_APPDATADIR");
    {
        // The variable wins over the argument of app_set_data_dir and is used as it stands, even
        // when relative.
        setenv("RUV_APPDATADIR", "rel/data", 1);
        AppSession s(server().display(), {}, false);
        app_set_data_dir("../share/yomite");
        EXPECT_EQ(g_app->dataDir, "rel/data");
        // Only a leading "!/" stands for the data directory: absolute paths and "!x" come back
        // unchanged.
        EXPECT_EQ(app_resolve_data_path("!/kenten.otf"), "rel/data/kenten.otf");
        EXPECT_EQ(app_resolve_data_path("/abs/x"), "/abs/x");
        EXPECT_EQ(app_resolve_data_path("!x"), "!x");
    }
    {
        unsetenv("RUV_APPDATADIR");
        AppSession s(server().display(), {}, false);
        app_set_data_dir("../share/yomite");
        // realpath gives null when the directory does not exist beside the test program; the
        // unresolved path is expected then.
        char *real = realpath((exe_dir() + "/../share/yomite").c_str(), nullptr);
        std::string expect = real ? real : exe_dir() + "/../share/yomite";
        free(real);
        EXPECT_EQ(g_app->dataDir, expect);
        std::string out;
        app_data_path(out, "ja.rtr");
        EXPECT_EQ(out, expect + "/ja.rtr");
    }
}

TEST(Directories, ConfigDirFromHome)
{
    NEED_SERVER();
    EnvGuard g("HOME");
    {
        // The slash at the end of HOME must not be doubled in the result.
        setenv("HOME", "/home/reader/", 1);
        AppSession s(server().display(), {}, false);
        app_set_config_dir(".config/yomite");
        EXPECT_STREQ(app_get_config_dir(), "/home/reader/.config/yomite");
        std::string out;
        app_config_path(out, "main.conf");
        EXPECT_EQ(out, "/home/reader/.config/yomite/main.conf");
    }
    {
        // Without HOME the directory stays relative, just as it was passed.
        unsetenv("HOME");
        AppSession s(server().display(), {}, false);
        app_set_config_dir(".config/yomite");
        EXPECT_STREQ(app_get_config_dir(), ".config/yomite");
    }
}

// Where the configuration goes for a value of XDG_CONFIG_HOME, in a
// temporary tree with a home directory "home", a regular file "file" and
// the directories the case asks for.
struct XdgCase {
    const char *name;
    const char *xdg;                // "@" stands for the tree; null unsets it
    std::vector<const char *> dirs; // made before the start, relative to the tree
    const char *expected;           // relative to the tree
    bool warns;
};

class XdgConfigHome : public testing::TestWithParam<XdgCase> { };

TEST_P(XdgConfigHome, ChoosesTheDirectory)
{
    NEED_SERVER();
    const XdgCase &c = GetParam();
    // Both variables are changed below, so both are put back.
    EnvGuard home_guard("HOME"), xdg_guard("XDG_CONFIG_HOME");
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/ruvxdgXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string tree = tmpl;
    mkdir((tree + "/home").c_str(), 0755);
    // For the case "@/file/config": no directory can be made below a regular file.
    std::ofstream(tree + "/file") << "not a directory";
    for (const char *d : c.dirs)
        ASSERT_EQ(system(("mkdir -p " + tree + "/" + d).c_str()), 0);
    setenv("HOME", (tree + "/home").c_str(), 1);
    if (c.xdg) {
        // "@/xdg" becomes the tree's path followed by "/xdg"; "relative/config" has no "@" and is
        // passed on as it is.
        std::string xdg = c.xdg;
        if (xdg.starts_with("@"))
            xdg = tree + xdg.substr(1);
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    {
        // The block ends the session before the tree is removed.
        AppSession s(server().display(), {}, false);
        // Capturing begins after start-up, so only what app_set_config_dir prints can count as the
        // warning.
        testing::internal::CaptureStderr();
        app_set_config_dir(".config/yomite");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(app_get_config_dir()), tree + "/" + c.expected);
        EXPECT_EQ(err.find("[Warning]") != std::string::npos, c.warns) << err;
    }
    EXPECT_EQ(system(("rm -rf " + tree).c_str()), 0);
}

// NewBase and ExistingHomeSettingsKept pass the same value and differ only in what exists
// beforehand: settings already under the home directory keep the choice there, unless the XDG
// directory exists too. The two unusable values fall back to the home directory with a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgConfigHome,
    testing::Values(
        XdgCase {"Unset", nullptr, {}, "home/.config/yomite", false},
        XdgCase {"Empty", "", {}, "home/.config/yomite", false}, XdgCase {"NewBase", "@/xdg", {}, "xdg/yomite", false},
        XdgCase {"TrailingSlash", "@/xdg/", {"xdg"}, "xdg/yomite", false},
        XdgCase {"ExistingHomeSettingsKept", "@/xdg", {"home/.config/yomite"}, "home/.config/yomite", false},
        XdgCase {"ExistingXdgSettingsWin", "@/xdg", {"home/.config/yomite", "xdg/yomite"}, "xdg/yomite", false},
        XdgCase {"RelativeIgnored", "relative/config", {}, "home/.config/yomite", true},
        XdgCase {"UnderARegularFile", "@/file/config", {}, "home/.config/yomite", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Follows the results of app_make_config_dir in order: 1 before a directory is set, 0 when it
// creates one, RESULT_EXISTS when it is already there.
TEST(Directories, MakeConfigDirCreatesParents)
{
    NEED_SERVER();
    EnvGuard g("HOME");
    char tmpl[] = "/tmp/ruvhomeXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    setenv("HOME", tmpl, 1);
    AppSession s(server().display(), {}, false);
    EXPECT_EQ(app_make_config_dir(nullptr), 1); // no directory known yet
    app_set_config_dir(".config/yomite");
    EXPECT_EQ(app_make_config_dir("bookmarks/local"), 0);
    struct stat st;
    EXPECT_EQ(stat((std::string(tmpl) + "/.config/yomite/bookmarks/local").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A null name means the configuration directory itself, which the call for "bookmarks/local"
    // has already made as a parent.
    EXPECT_EQ(app_make_config_dir(nullptr), RESULT_EXISTS);
    // Covers the Str form of app_config_path, which needs str_free; ConfigDirFromHome covers the
    // std::string form.
    Str path {};
    app_config_path(&path, "main.conf");
    EXPECT_EQ(std::string(path.c_str()), std::string(tmpl) + "/.config/yomite/main.conf");
    str_free(&path);
    std::string cmd = std::string("rm -rf ") + tmpl;
    EXPECT_EQ(system(cmd.c_str()), 0);
}

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// Gives each test a temporary HOME with an empty configuration directory. A test writes its style
// files first and then calls start(), since opening the toolkit is what must find them.
class StyleFile : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs.
        if (!server().ok())
            GTEST_SKIP() << "no Xvfb";
        char tmpl[] = "/tmp/ruvstyleXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        setenv("HOME", home_.c_str(), 1);
        // mkdir makes one level at a time, so the parent comes first.
        mkdir((home_ + "/.config").c_str(), 0755);
        mkdir((home_ + "/.config/yomite").c_str(), 0755);
    }
    void TearDown() override
    {
        // home_ is empty when SetUp skipped or could not make the directory; there is nothing to
        // remove then.
        if (!home_.empty()) {
            std::string cmd = "rm -rf " + home_;
            EXPECT_EQ(system(cmd.c_str()), 0);
        }
    }
    // Start the toolkit with the configuration directory under HOME.
    void start()
    {
        // The session is made unopened, because the configuration directory has to be set between
        // app_init and app_open.
        session_ = std::make_unique<AppSession>(server().display(), std::vector<std::string> {}, false);
        ASSERT_EQ(session_->initResult, 0);
        app_set_config_dir(".config/yomite");
        ASSERT_EQ(app_open(), 0);
    }
    // Members are destroyed in reverse order, so the session ends before HOME is put back. The
    // guard is made before SetUp runs and so remembers the real value.
    EnvGuard guard_ {"HOME"};
    std::string home_;
    std::unique_ptr<AppSession> session_;
};

TEST_F(StyleFile, NoFileGivesDefaults)
{
    start();
    // This compares the toolkit with its own table of defaults; the fixed number after it also
    // catches a change in that table.
    for (int i = 0; i < THEME_COUNT; i++)
        EXPECT_EQ(theme_rgb(i), theme_default_rgb(i)) << i;
    EXPECT_EQ(theme_rgb(THEME_BUTTON_FACE_DEFAULT), 0xadd4ffu);
    EXPECT_EQ(g_app->defaultFontText, "size=10");
    // The built-in texts are Japanese: the default font must have kana and
    // kanji, even where fontconfig's "sans-serif" is a Latin-only face.
    ASSERT_NE(app_get_default_font(), nullptr);
    // FT_Get_Char_Index returns 0 for a character the face has no glyph for.
    for (FT_ULong c : {0x30D5u /* フ */, 0x8868u /* 表 */, 0x0041u /* A */})
        EXPECT_NE(FT_Get_Char_Index(app_get_default_font()->face, c), 0u) << std::hex << c;
    // A 24-bit TrueColor server: pixel values equal the colours.
    EXPECT_EQ(theme_pixel(THEME_FACE), 0xe6e6e6u);
}

TEST_F(StyleFile, ValuesJunkAndOutOfRange)
{
    // One file mixes good and bad input: a line ending in CR LF, a group and a key in other case,
    // a "0x" prefix, and values that must leave the default in place.
    write_file(home_ + "/.config/yomite/qz-ruv-style.conf",
               "[style]\nfont=family=Sans;size=12\nicon_theme=dark\r\n"
               "[Color]\nTEXT=ff0000\nface=0x00FF00\nframe=zz\ngrid=1000000\nmenu_face=\n"
               "button_face=12 34\n[color]\nface_dark=123456\n");
    start();
    EXPECT_EQ(theme_rgb(THEME_TEXT), 0xff0000u);
    EXPECT_EQ(theme_rgb(THEME_FACE), 0x00ff00u);
    EXPECT_EQ(theme_rgb(THEME_FRAME), 0x666666u);       // junk
    // Read as hexadecimal, 1000000 is exactly one more than ffffff.
    EXPECT_EQ(theme_rgb(THEME_GRID), 0xddddddu);        // above 0xffffff
    EXPECT_EQ(theme_rgb(THEME_MENU_FACE), 0x4d4d4du);   // empty
    EXPECT_EQ(theme_rgb(THEME_BUTTON_FACE), 0xe0e0e0u); // trailing junk
    EXPECT_EQ(theme_rgb(THEME_FACE_DARK), 0xb8b8b8u);   // second group of the same name is not read
    EXPECT_EQ(theme_pixel(THEME_TEXT), 0xff0000u);
    EXPECT_EQ(g_app->defaultFontText, "family=Sans;size=12");
    // The carriage return after "dark" must not become part of the value.
    EXPECT_EQ(g_app->iconTheme, "dark");
}

// The two files are not merged: face is set only in the home file, yet it keeps its default
// because the configuration directory has a file of its own.
TEST_F(StyleFile, ConfigDirHidesHomeFile)
{
    write_file(home_ + "/.config/qz-ruv-style.conf", "[color]\nface=123456\ntext=654321\n");
    write_file(home_ + "/.config/yomite/qz-ruv-style.conf", "[color]\ntext=0000ff\n");
    start();
    EXPECT_EQ(theme_rgb(THEME_TEXT), 0x0000ffu);
    EXPECT_EQ(theme_rgb(THEME_FACE), 0xe6e6e6u);
}

// The same home file does count once the configuration directory exists but holds no style file.
TEST_F(StyleFile, HomeFileWhenConfigDirHasNone)
{
    write_file(home_ + "/.config/qz-ruv-style.conf", "[color]\nface=123456\n");
    start();
    EXPECT_EQ(theme_rgb(THEME_FACE), 0x123456u);
}

} // namespace
