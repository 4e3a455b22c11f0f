// The environment dialog of the real yomite on Xvfb, used from the keyboard
// as a new user would: a tool registered in the dialog runs from its key,
// "next page" moves to another key and the left button to "none"; after a
// restart main.conf holds all three and they still work.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reader/core/shortcut_keys.h"
#include "tests/ui/reader_run.h"
#include "tests/ui/tool_recorder.h"

namespace {

using e2e::Reader;
using e2e::server;
using e2e::TempHome;

constexpr const char *ENV_TITLE = "環境設定";
constexpr const char *TOOL_TITLE = "ツール編集";
constexpr uint32_t KEY_F8 = 0xFFC5;

// Types ASCII text, with Shift where the keyboard map needs it ("%", "_").
void typeText(Reader &r, const std::string &text)
{
    Display *d = r.x().d;
    for (char c : text) {
        const KeySym ks = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(d, ks);
        if (XkbKeycodeToKeysym(d, code, 0, 0) == ks)
            r.x().tap(ks);
        else
            r.x().tap(ks, {XK_Shift_L});
    }
    XSync(d, False);
}

// The tool's runs as they come: each new one is told apart from those seen.
class RunLog {
public:
    explicit RunLog(std::string dir) : dir_(std::move(dir)) { }
    // The arguments of the next run, or nothing when none came in time.
    std::vector<std::string> next()
    {
        std::vector<std::string> args;
        e2e::waitFor([&] {
            for (auto &[name, runArgs] : e2e::recordedRunsByDir(dir_))
                if (seen_.insert(name).second) {
                    args = runArgs;
                    return true;
                }
            return false;
        });
        return args;
    }

private:
    std::string dir_;
    std::set<std::string> seen_;
};

// Opens the dialog from the main window and gives it the keyboard.
XWin openEnvDialog(Reader &r, XWin main)
{
    r.focus(main);
    r.tap(XK_e);
    XWin d = r.waitTitle(ENV_TITLE);
    if (d) {
        r.focus(d);
        r.settled(d);
    }
    return d;
}

// Return on a list ends the dialog as OK.
bool pressOk(Reader &r)
{
    r.tap(XK_Return);
    return e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == ENV_TITLE; }) == 0; });
}

// The page list has the keyboard: "ショートカットキー" is the third page; the
// sixth row is "next page". Space opens its key cell, J is the new key and
// Return stores it.
void rebindNextPage(Reader &r, XWin d)
{
    r.tap(XK_Down);
    r.tap(XK_Down);
    r.tap(XK_Tab);
    for (int i = 0; i < 6; i++)
        r.tap(XK_Down);
    r.tap(XK_space);
    r.tap(XK_j);
    r.tap(XK_Return);
    r.settled(d);
}

// The first page: Tab to its list, the first row ("左ボタン"), Space opens
// the choices, Home picks "なし".
bool leftButtonToNone(Reader &r, XWin d)
{
    r.tap(XK_Tab);
    r.tap(XK_Down);
    if (!r.tapForMenus(1, XK_space))
        return false;
    r.tap(XK_Home);
    if (!r.tapForMenus(0, XK_Return))
        return false;
    return r.settled(d);
}

// The second page: Tab to "追加", Space opens the tool dialog; name, Tab,
// command, Tab, the key, and Return for OK.
bool addTool(Reader &r, XWin d, const std::string &command)
{
    r.tap(XK_Down);
    r.tap(XK_Tab);
    r.tap(XK_space);
    XWin tool = r.waitTitle(TOOL_TITLE);
    if (!tool)
        return false;
    r.focus(tool);
    r.settled(tool);
    typeText(r, "Record");
    r.tap(XK_Tab);
    typeText(r, command);
    r.tap(XK_Tab);
    r.tap(XK_F8);
    r.tap(XK_Return);
    if (!e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == TOOL_TITLE; }) == 0; }))
        return false;
    r.focus(d);
    return r.settled(d);
}

// The key of a command in main.conf's "shortcutkey" group, -1 without one.
long savedKey(const std::string &conf, int command)
{
    const std::string key = "\n" + std::to_string(command) + "=";
    const size_t group = conf.find("[shortcutkey]");
    const size_t at = conf.find(key, group);
    if (group == std::string::npos || at == std::string::npos)
        return -1;
    return std::stol(conf.substr(at + key.size()), nullptr, 16);
}

// With the new bindings: J turns the page, a left click does not; the tool
// on F8 reports the line the page starts with. (Left, no key of a command
// now, still reaches the page slider when it has the keyboard.)
void expectNewBindings(Reader &r, XWin w, RunLog &log, const std::string &book, const char *line, const char *nextLine)
{
    r.focus(w);
    r.tap(XK_F8);
    EXPECT_EQ(log.next(), (std::vector<std::string> {book, line, "UTF-8"})) << r.stderrText();
    r.tap(XK_j);
    r.tap(XK_F8);
    EXPECT_EQ(log.next(), (std::vector<std::string> {book, nextLine, "UTF-8"}));
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    r.click(w, width / 2, height / 2, 1);
    r.tap(XK_F8);
    EXPECT_EQ(log.next(), (std::vector<std::string> {book, nextLine, "UTF-8"}));
}

TEST(EnvDialogRun, ToolKeysAndButtonsSetInTheDialogWorkAndComeBack)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = home.dir + "/books/book.txt";
    e2e::writeFile(book, e2e::threePageBook());
    const std::string runs = home.dir + "/runs";
    const std::string script = e2e::recorderScript(runs);
    e2e::writeFile(home.config("styles.conf"), "[styles]\nver=1\nnum=1\n[0]\nname=default\nfit=0\n");
    e2e::writeFile(home.config("main.conf"), "[main]\nver=2\n");
    RunLog log(runs);
    const std::string command = script + " %f %l %c";

    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitTitle("book.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();

    XWin d = openEnvDialog(r, w);
    ASSERT_NE(d, 0u) << r.stderrText();
    rebindNextPage(r, d);
    ASSERT_TRUE(pressOk(r));

    d = openEnvDialog(r, w);
    ASSERT_NE(d, 0u);
    ASSERT_TRUE(leftButtonToNone(r, d));
    ASSERT_TRUE(pressOk(r));

    d = openEnvDialog(r, w);
    ASSERT_NE(d, 0u);
    ASSERT_TRUE(addTool(r, d, command)) << r.stderrText();
    ASSERT_TRUE(pressOk(r));

    expectNewBindings(r, w, log, book, "1", "7");
    ASSERT_EQ(r.closeAndWait(w), 0) << r.stderrText();

    const std::string conf = e2e::readFile(home.config("main.conf"));
    EXPECT_NE(conf.find("[button]\n0=0\n1=2\n"), std::string::npos) << conf;
    EXPECT_EQ(shortcutKeyFolded(static_cast<uint32_t>(savedKey(conf, 1100))), uint32_t('J')) << conf;
    EXPECT_EQ(savedKey(conf, 1101), 0xFF53) << conf;
    EXPECT_NE(conf.find("[tool]\n0=Record\t" + command + "\t" + std::to_string(KEY_F8) + "\n"), std::string::npos)
        << conf;

    // The book reopens on the page it was left on, the second.
    ASSERT_TRUE(r.start({book}));
    w = r.waitTitle("book.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    r.settled(w);
    expectNewBindings(r, w, log, book, "7", "13");
    EXPECT_EQ(r.closeAndWait(w), 0) << r.stderrText();
}

} // namespace
