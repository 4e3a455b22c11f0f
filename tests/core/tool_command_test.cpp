// Tool slots and command templates: every placeholder, templates that end
// in "%" or hold unknown placeholders, a long template, and hostile paths
// that the shell must take as one plain word.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "reader/core/reader_state.h"
#include "reader/core/tool_command.h"
#include "toolkit/base/str.h"

namespace {

// The line counts from zero, as the reader holds it, while the expected command counts from one.
struct ExpandCase {
    const char *name;
    const char *tmpl;
    const char *path;
    int32_t line;
    const char *encoding;
    const char *expected;
};

void PrintTo(const ExpandCase &c, std::ostream *os) { *os << c.name; }

class ToolExpand : public ::testing::TestWithParam<ExpandCase> { };

TEST_P(ToolExpand, GivesTheCommand)
{
    // The values point into the table, which outlives the call; nothing is copied into strings
    // here.
    const ExpandCase &c = GetParam();
    ToolValues v;
    v.path = c.path;
    v.line = c.line;
    v.encoding = c.encoding;
    EXPECT_EQ(expandToolCommand(c.tmpl, v), c.expected);
}

// A single-quoted word cannot hold an apostrophe, so the quotes are closed, an escaped apostrophe
// is put in and they are opened again: a b's becomes 'a b'\''s'. LineLargest needs the addition of
// one done in more than 32 signed bits, since INT32_MAX + 1 is 2147483648. In "%%%" the first two
// signs give one "%" and the third, with nothing after it, is dropped.
const ExpandCase EXPAND_CASES[] = {
    {"PlainText", "gedit", "/b.txt", 0, "UTF-8", "gedit"},
    {"Path", "vi %f", "/tmp/b.txt", 0, "UTF-8", "vi '/tmp/b.txt'"},
    {"PathWithSpaceAndApostrophe", "vi %f", "/tmp/a b's.txt", 0, "UTF-8", "vi '/tmp/a b'\\''s.txt'"},
    {"EmptyPathIsAnEmptyWord", "ls %f", "", 0, "UTF-8", "ls ''"},
    {"LineFromOne", "vi +%l", "/b", 0, "UTF-8", "vi +1"},
    {"LineLater", "vi +%l", "/b", 41, "UTF-8", "vi +42"},
    {"LineLargest", "%l", "/b", INT32_MAX, "UTF-8", "2147483648"},
    {"EncodingShiftJis", "iconv -f %c", "/b", 0, "CP932", "iconv -f CP932"},
    {"EncodingUtf16", "-f %c", "/b", 0, "UTF-16BE", "-f UTF-16BE"},
    {"EncodingUnknownIsEmpty", "[%c]", "/b", 0, nullptr, "[]"},
    {"AllThree", "ed %f %l %c", "/b", 9, "EUC-JP", "ed '/b' 10 EUC-JP"},
    {"PercentPercent", "100%% %%f", "/b", 0, "UTF-8", "100% %f"},
    {"ReplacementNotScannedAgain", "%f", "/%l%c%%", 0, "UTF-8", "'/%l%c%%'"},
    {"UnknownPlaceholderGivesItsCharacter", "%x%y%F%L %;", "/b", 0, "UTF-8", "xyFL ;"},
    {"PercentBeforeMultibyteCharacter", "%あ", "/b", 0, "UTF-8", "あ"},
    {"TrailingPercentDropped", "echo 50%", "/b", 0, "UTF-8", "echo 50"},
    {"OnlyPercent", "%", "/b", 0, "UTF-8", ""},
    {"PercentPercentThenTrailing", "%%%", "/b", 0, "UTF-8", "%"},
    {"Empty", "", "/b", 0, "UTF-8", ""},
    {"TwoPaths", "diff %f %f", "/a'b", 0, "UTF-8", "diff '/a'\\''b' '/a'\\''b'"},
};

INSTANTIATE_TEST_SUITE_P(Tools, ToolExpand, ::testing::ValuesIn(EXPAND_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ToolExpand, TemplateOfTenThousandCharacters)
{
    ToolValues v;
    v.path = "/b c";
    v.line = 6;
    v.encoding = "UTF-8";
    // 2,500 rounds of four placeholders: 10,000 characters.
    std::string tmpl, expected;
    for (int i = 0; i < 1250; i++) {
        tmpl += "%f%l%c%%";
        expected += "'/b c'7UTF-8%";
    }
    ASSERT_EQ(tmpl.size(), 10000u);
    EXPECT_EQ(expandToolCommand(tmpl.c_str(), v), expected);

    // The dropped "%" is the 10,000th character, so the end of a long template is treated like
    // that of a short one.
    std::string plain(9999, 'a');
    plain += '%';
    EXPECT_EQ(expandToolCommand(plain.c_str(), v), std::string(9999, 'a'));
}

TEST(ToolExpand, NullTemplateAndValuesGiveNothingHarmful)
{
    EXPECT_EQ(expandToolCommand(nullptr, ToolValues {}), "");
    // The path still gives a quoted empty word, which keeps the argument count, while the encoding
    // gives nothing and leaves the space before it at the end.
    EXPECT_EQ(expandToolCommand("x %f %c", ToolValues {}), "x '' ");
}

// What the shell makes of an expanded command: the word count and the first
// word, run in a directory of its own where a command that slipped through
// would leave a file.
class HostilePath : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/yomite-tool-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_P(HostilePath, ReachesTheShellAsOnePlainWord)
{
    // v.path points into this string, so it has to live until the command is expanded.
    const std::string path = GetParam();
    ToolValues v;
    v.path = path.c_str();
    const std::string out = dir_ + "/words";
    // The script is itself a template: "%f" becomes the path and "%%s" becomes the "%s" that
    // printf needs. "set --" makes the path the positional parameters, even when it starts with a
    // dash as "-n" does; then the word count and the first word are written out. The output path
    // is expanded too, so it must hold no "%", which the name made by mkdtemp does not.
    const std::string script =
        "set -- %f; { printf '%%s\\n' \"$#\"; printf '%%s' \"$1\"; } > " + shellQuote(out.c_str());
    // The cd makes a relative "touch pwned" land in the test's own directory, where the count
    // below would see it. It is joined on after the expansion, so it is not scanned for
    // placeholders.
    const std::string command = "cd " + shellQuote(dir_.c_str()) + " && " + expandToolCommand(script.c_str(), v);
    FILE *sh = popen(command.c_str(), "r");
    ASSERT_NE(sh, nullptr);
    // pclose waits for the shell to end, so the output file is complete before it is read.
    ASSERT_EQ(pclose(sh), 0) << command;
    std::string words;
    // The file is read as raw bytes and not by lines, because some paths hold line breaks and tabs
    // themselves.
    if (FILE *f = std::fopen(out.c_str(), "rb")) {
        char buf[256];
        while (size_t n = std::fread(buf, 1, sizeof buf, f))
            words.append(buf, n);
        std::fclose(f);
    }
    // A path split at a space would give a higher count. The second printf adds no line break, so
    // the path must agree to its last byte.
    EXPECT_EQ(words, "1\n" + path);
    // Only the output file is in the directory: nothing else ran.
    int entries = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir_)) {
        EXPECT_EQ(e.path().filename(), "words");
        entries++;
    }
    EXPECT_EQ(entries, 1);
}

// A single apostrophe is the tightest case for the quoting: it becomes ''\''', an empty word, the
// escaped apostrophe and another empty word, which the shell joins into one. The others hold what
// the shell would expand, split or run outside quotes; the last one mixes them.
const char *const HOSTILE_PATHS[] = {
    "/tmp/a b's.txt",
    "$(touch pwned)",
    "`touch pwned`",
    "/books/line\nbreak.txt",
    "tab\there",
    "'",
    "''",
    "'$(touch pwned)'",
    "x'; touch pwned; echo '",
    "\"; touch pwned; \"",
    "\\'\\",
    "$HOME ${IFS} $1 $$ !",
    "* ? [a] ~",
    "-n",
    "a > pwned < b | touch pwned & ;",
    "/a b's $(touch pwned) `touch pwned`\n\t'\\\"",
};

// No names are given, so GoogleTest numbers the cases; the paths could not serve as test names.
INSTANTIATE_TEST_SUITE_P(Tools, HostilePath, ::testing::ValuesIn(HOSTILE_PATHS));

TEST(ToolEntry, SplitsTheThreeFields)
{
    ToolEntry t;
    ASSERT_TRUE(parseToolEntry("Edit\tvi +%l %f\t65477", &t));
    EXPECT_EQ(t.name, "Edit");
    EXPECT_EQ(t.command, "vi +%l %f");
    EXPECT_EQ(t.key, 65477u);

    struct KeyCase {
        const char *slot;
        uint32_t key;
    };
    // A key that is missing, negative, not a number or too large reads as 0, and the slot itself
    // still parses. The largest key kept is 1048575 (0xFFFFF); one more gives 0. Fields after the
    // third are ignored.
    const KeyCase keys[] = {
        {"n\tc\t0", 0},
        {"n\tc\t", 0},
        {"n\tc", 0},
        {"n\tc\t-5", 0},
        {"n\tc\tx1", 0},
        {"n\tc\t99999999999", 0},
        {"n\tc\t1048576", 0},
        {"n\tc\t1048575", 0xFFFFF},
        {"n\tc\t131140", 0x20044},
        {"n\tc\t67\textra", 67},
    };
    for (const KeyCase &k : keys) {
        ASSERT_TRUE(parseToolEntry(k.slot, &t)) << k.slot;
        EXPECT_EQ(t.name, "n");
        EXPECT_EQ(t.command, "c");
        EXPECT_EQ(t.key, k.key) << k.slot;
    }

    // t still holds the command "c" from the loop, so a slot without a tab has to clear it.
    ASSERT_TRUE(parseToolEntry("only a name", &t));
    EXPECT_EQ(t.name, "only a name");
    EXPECT_EQ(t.command, "");
    EXPECT_FALSE(parseToolEntry("", &t));
    EXPECT_FALSE(parseToolEntry(nullptr, &t));
}

TEST(ToolEntry, FormattedSlotsReadBackAsTheyWere)
{
    // A template of 10,000 characters with a trailing "%" and unknown
    // placeholders is kept as typed; the expansion deals with it.
    std::string longCommand;
    // Each round adds five characters, so the loop stops at 10,000. Cutting to 9999 removes the
    // last space and makes room for the final "%".
    while (longCommand.size() < 9999)
        longCommand += "%x%f ";
    longCommand.resize(9999);
    longCommand += '%';
    // Keys are given in hexadecimal here and written to the slot in decimal: 0x20044 is 131140.
    const struct {
        ToolEntry tool;
        const char *slot; // none: not compared
    } cases[] = {
        {{"Edit", "vi +%l %f", 0xFFC5}, "Edit\tvi +%l %f\t65477"},
        {{"No key", "less %f", 0}, "No key\tless %f\t0"},
        {{"エディタ", "gedit %f +%l", 0x20044}, "エディタ\tgedit %f +%l\t131140"},
        {{"Long", longCommand, 0x42}, nullptr},
    };
    for (const auto &c : cases) {
        const std::string slot = formatToolEntry(c.tool);
        if (c.slot) {
            EXPECT_EQ(slot, c.slot);
        }
        ToolEntry back;
        ASSERT_TRUE(parseToolEntry(slot.c_str(), &back)) << slot;
        EXPECT_EQ(back.name, c.tool.name);
        EXPECT_EQ(back.command, c.tool.command);
        EXPECT_EQ(back.key, c.tool.key);
    }
}

TEST(ToolEntry, TabsAndLineBreaksCannotSplitASlot)
{
    const ToolEntry tool {"a\tb\nc", "echo 1\t2\r\n3", 0x20041};
    const std::string slot = formatToolEntry(tool);
    // Each tab, carriage return and line feed turns into one space, so "\r\n" leaves two. The
    // replaced characters do not come back when the slot is read.
    EXPECT_EQ(slot, "a b c\techo 1 2  3\t131137");
    ToolEntry back;
    ASSERT_TRUE(parseToolEntry(slot.c_str(), &back));
    EXPECT_EQ(back.key, 0x20041u);
    // Bits above the key code are no part of it.
    EXPECT_EQ(formatToolEntry({"n", "c", 0x7FF00041}), "n\tc\t65");
}

TEST(ToolEntry, UsedSlotsEndAtTheFirstEmptyOne)
{
    Str slots[READER_TOOLS] {};
    EXPECT_EQ(toolCount(slots, READER_TOOLS), 0);
    str_set(&slots[0], "a\tb\t0");
    str_set(&slots[1], "c\td\t0");
    // Slot 2 stays empty, so this one is not counted although it is filled.
    str_set(&slots[3], "e\tf\t0");
    EXPECT_EQ(toolCount(slots, READER_TOOLS), 2);
    for (Str &s : slots)
        str_set(&s, "x\ty\t0");
    // With no empty slot to stop at, the count must end at the length of the array.
    EXPECT_EQ(toolCount(slots, READER_TOOLS), READER_TOOLS);
    EXPECT_EQ(toolCount(nullptr, READER_TOOLS), 0);
    str_array_free(slots, READER_TOOLS);
}

} // namespace
