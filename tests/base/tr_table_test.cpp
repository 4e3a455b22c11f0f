/*
 * Tests the translation table reader against tables built byte by byte here, the built-in table
 * and the staged English file. makeTable and makeFile produce the binary layout, TempDir puts such
 * files on disk, and goodFile is the valid base for most of the rejected files. The parameterised
 * language test fills a directory, sets the locale variables and then tells from the text it finds
 * which file was loaded. The environment belongs to the whole process, so those variables are put
 * back after each case.
 */
#include "toolkit/base/tr_builtin.h"
#include "toolkit/base/tr_table.h"
#include "tests/base/fifo_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds table bytes from groups of (id, text) items, in the given order.
using Items = std::vector<std::pair<unsigned, std::string>>;
using Groups = std::vector<std::pair<unsigned, Items>>;

// Numbers in a table are big-endian: 0x0102 is stored as the bytes 1, 2. A value above 0xFFFF
// loses its upper bits.
void put16(std::string &s, unsigned v)
{
    s += char(v >> 8);
    s += char(v);
}

void put32(std::string &s, uint32_t v)
{
    put16(s, v >> 16);
    put16(s, v & 0xFFFF);
}

// Collects group entries, item entries and strings separately, since they are stored as whole
// areas and the header needs their final sizes. The result is a 12-byte header (groups, items,
// string bytes), 8 bytes per group, 6 per item, then the strings. Ids and order are taken as
// given, so a test can also build an unusual table.
std::string makeTable(const Groups &groups)
{
    std::string g, it, str;
    uint32_t count = 0;
    for (const auto &[gid, items] : groups) {
        put16(g, gid);
        put16(g, unsigned(items.size()));
        // Byte offset of the group's first item within the item table, so it is taken before the
        // group's items are counted. With one item in earlier groups it is 6.
        put32(g, count * 6);
        for (const auto &[iid, text] : items) {
            put16(it, iid);
            // The offset is relative to the string area and must be read before the text is
            // appended.
            put32(it, uint32_t(str.size()));
            str += text;
            str += '\0';
            count++;
        }
    }
    std::string out;
    put32(out, uint32_t(groups.size()));
    put32(out, count);
    put32(out, uint32_t(str.size()));
    return out + g + it + str;
}

// The length 6 keeps the zero byte; without it the string would end after the five letters.
std::string makeFile(const Groups &groups) { return std::string("RUVTR\0", 6) + makeTable(groups); }

// Owns a fresh directory under /tmp and deletes it with its contents at the end of the scope.
class TempDir {
public:
    TempDir()
    {
        char tmpl[] = "/tmp/yomite-tr-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path_); }
    const std::string &path() const { return path_; }
    std::string write(const std::string &name, const std::string &bytes) const
    {
        std::string p = path_ + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a caller opens the path.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::string path_;
};

// Sets the locale variables the language choice reads (null unsets one)
// and puts the old values back at the end.
class ScopedLocaleEnv {
public:
    // A null argument unsets its variable, while an empty string sets it to empty. The
    // EmptyLcAllIsUnset case relies on that difference.
    ScopedLocaleEnv(const char *lang, const char *lc_all = nullptr, const char *lc_messages = nullptr,
                    const char *language = nullptr)
    {
        // The order must match NAMES, since one index walks both arrays.
        const char *values[COUNT] = {lang, lc_all, lc_messages, language};
        for (int i = 0; i < COUNT; i++) {
            // The old value is copied because the pointer from getenv may not survive the setenv
            // below. A variable that was unset leaves its old_ entry empty, and the destructor
            // then unsets it again.
            if (const char *old = getenv(NAMES[i]))
                old_[i] = old;
            if (values[i])
                setenv(NAMES[i], values[i], 1);
            else
                unsetenv(NAMES[i]);
        }
    }
    ~ScopedLocaleEnv()
    {
        for (int i = 0; i < COUNT; i++) {
            if (old_[i])
                setenv(NAMES[i], old_[i]->c_str(), 1);
            else
                unsetenv(NAMES[i]);
        }
    }

private:
    static constexpr int COUNT = 4;
    static constexpr const char *NAMES[COUNT] = {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"};
    std::optional<std::string> old_[COUNT];
};

struct TableDeleter {
    void operator()(TrTable *t) const { tr_table_free(t); }
};
using TablePtr = std::unique_ptr<TrTable, TableDeleter>;

TablePtr builtin() { return TablePtr(tr_table_wrap(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE)); }

// The casts come before the shifts so that a first byte of 0x80 or more doesn't reach the sign bit
// of an int.
uint32_t be32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// All (group, item) ids of a table, read straight from its bytes.
std::vector<std::pair<int, int>> allIds(const unsigned char *t)
{
    std::vector<std::pair<int, int>> ids;
    // The counts and offsets are used without bounds checks, so the bytes must form a complete
    // table.
    uint32_t groups = be32(t);
    // Items follow the header and the group entries: with 2 groups they start at byte 12 + 16 =
    // 28.
    const unsigned char *items = t + 12 + groups * 8;
    for (uint32_t g = 0; g < groups; g++) {
        const unsigned char *e = t + 12 + g * 8;
        // The bytes are unsigned, so an id of 0xFFFF comes out as 65535 and not as -1.
        int gid = e[0] << 8 | e[1];
        int n = e[2] << 8 | e[3];
        // The stored offset counts bytes. Divided by 6 it becomes an item index, so 12 means the
        // third item.
        uint32_t first = be32(e + 4) / 6;
        for (int i = 0; i < n; i++)
            ids.emplace_back(gid, items[(first + i) * 6] << 8 | items[(first + i) * 6 + 1]);
    }
    return ids;
}

// The strings of a list item, up to the empty string that ends it.
std::vector<std::string> listStrings(const char *text)
{
    std::vector<std::string> out;
    // The step runs after the body, so out.back() is the string just added, and the + 1 passes its
    // zero byte. The text must not be null.
    for (; *text; text += out.back().size() + 1)
        out.emplace_back(text);
    return out;
}

// Groups ("[N]" lines) and items ("ID = TEXT" lines) of a translation source.
struct SourceCounts {
    uint32_t groups = 0, items = 0;
};

SourceCounts countSource(const char *path)
{
    // A source that can't be opened yields zero counts; HasTheListedCountsAndTexts catches that by
    // asserting more than 0 items.
    SourceCounts c;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Lines starting with + are dropped before the search for an equals sign, so one that
        // contains it isn't taken for an item.
        if (line.empty() || line[0] == '#' || line[0] == '+')
            continue;
        if (line[0] == '[')
            c.groups++;
        else if (line.find(" = ") != std::string::npos || line.ends_with(" ="))
            c.items++;
    }
    return c;
}

// What the application's lookup does: loaded table first, built-in second.
std::string lookup(const TrTable *loaded, const TrTable *builtinTable, int group, int item)
{
    // Only a null result leads to the built-in table. An empty text in the loaded table is
    // returned as it is.
    const char *s = tr_table_group_text(loaded, group, item);
    if (!s)
        s = tr_table_group_text(builtinTable, group, item);
    return s ? s : "";
}

TEST(TrBuiltin, HasTheListedCountsAndTexts)
{
    // The checks below read the header, so its 12 bytes must be there.
    ASSERT_GE(TR_BUILTIN_DATA_SIZE, 12u);
    // As many groups and items as the Japanese source lists, laid out as
    // the header, the group table, the item table and the string area.
    const SourceCounts source = countSource(YOMITE_SOURCE_DIR "/data/translations/ja.txt");
    ASSERT_GT(source.items, 0u);
    EXPECT_EQ(be32(TR_BUILTIN_DATA), source.groups);
    EXPECT_EQ(be32(TR_BUILTIN_DATA + 4), source.items);
    EXPECT_EQ(TR_BUILTIN_DATA_SIZE, 12u + source.groups * 8 + source.items * 6 + be32(TR_BUILTIN_DATA + 8));

    TablePtr t = builtin();
    ASSERT_TRUE(t);
    EXPECT_STREQ(tr_table_group_text(t.get(), 0, 1), "ファイルの読み込みに失敗");
    EXPECT_STREQ(tr_table_group_text(t.get(), 3, 11), "しおりを追加しました");
    EXPECT_STREQ(tr_table_group_text(t.get(), 5, 100), "なし\t次のページへ\t前のページへ");
    EXPECT_STREQ(tr_table_group_text(t.get(), 1000, 1302), "バージョン情報(&A)...");
    EXPECT_STREQ(tr_table_group_text(t.get(), -1, 27), "abcdefg ABCDEFG 0123 あいうえお漢字");
    const char *help = tr_table_group_text(t.get(), 4, 1305);
    ASSERT_TRUE(help);
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(help).rfind("指定なしの場合、デフォルトの設定が使われます。\n【文字置換】\n", 0), 0u);
    EXPECT_TRUE(std::string(help).ends_with("\n(例) ≪《 ≫》"));
    const char *dakuten = tr_table_group_text(t.get(), 4, 1205);
    ASSERT_TRUE(dakuten);
    std::vector<std::string> choices = listStrings(dakuten);
    ASSERT_EQ(choices.size(), 6u);
    EXPECT_EQ(choices[0], "そのまま");
    EXPECT_EQ(choices[5], "結合文字に置換:縦に全角幅ずらす");
    // Group 4 exists but lacks item 2. A missing item and a missing group, such as 7 below, both
    // give null.
    EXPECT_EQ(tr_table_group_text(t.get(), 4, 2), nullptr);
    EXPECT_STREQ(tr_table_group_text(t.get(), 6, 3), "見つかりません");
    EXPECT_STREQ(tr_table_group_text(t.get(), 1000, 1109), "検索(&F)...");
    EXPECT_EQ(tr_table_group_text(t.get(), 7, 0), nullptr);
}

TEST(TrTable, CurrentGroupLookups)
{
    TablePtr t = builtin();
    ASSERT_TRUE(t);
    EXPECT_EQ(tr_table_text(t.get(), 0), nullptr); // nothing selected yet
    ASSERT_TRUE(tr_table_select_group(t.get(), 2));
    EXPECT_STREQ(tr_table_text(t.get(), 2), "見出し");
    // A lookup in another group leaves the current one.
    EXPECT_STREQ(tr_table_group_text(t.get(), 1, 1), "自動");
    EXPECT_STREQ(tr_table_text(t.get(), 0), "ページ番号");
    EXPECT_FALSE(tr_table_select_group(t.get(), 7));
    // The failed selection also dropped the earlier one: item 0 of group 2 was readable a moment
    // ago and now gives null.
    EXPECT_EQ(tr_table_text(t.get(), 0), nullptr);
    ASSERT_TRUE(tr_table_select_group(t.get(), TR_GROUP_TOOLKIT));
    EXPECT_STREQ(tr_table_text(t.get(), 1), "OK");
}

TEST(TrTable, ToolkitGroupIsFoundOnlyAsTheLastGroup)
{
    // The toolkit group is stored under the id 0xFFFF. Here group 3 follows it, so selecting it
    // fails while group 3 can still be read.
    std::string first = makeTable({{0xFFFF, {{1, "x"}}}, {3, {{1, "y"}}}});
    // The table is declared after first and so destroyed before it; the bytes outlast the table.
    TablePtr t(tr_table_wrap(reinterpret_cast<const uint8_t *>(first.data()), first.size()));
    ASSERT_TRUE(t);
    EXPECT_FALSE(tr_table_select_group(t.get(), TR_GROUP_TOOLKIT));
    EXPECT_STREQ(tr_table_group_text(t.get(), 3, 1), "y");
}

// The name becomes part of the test's name, so it must be unique and free of spaces. The contents
// are a std::string because they include zero bytes.
struct BadFile {
    const char *name;
    std::string bytes;
};

// Three items in two groups make 80 bytes: 6 of magic, 12 of counts, 16 of groups, 18 of items and
// 28 of strings. The texts start at 0, 12 and 22 in the string area. The rejected cases patch
// fixed offsets in this file, so a change to its groups or texts means working those offsets out
// again.
std::string goodFile() { return makeFile({{0, {{1, "Read failed"}}}, {3, {{0, "Bookmarks"}, {11, "Added"}}}}); }

// Returns a changed copy; the offset must lie inside the string. For example, 18 + 8 + 3 is the
// low byte of group 3's item count, and 18 + 8 + 7 is the low byte of its item offset, where 7
// replaces 6. At 18 + 16 + 12 + 4 the value 0x7F turns the text offset 22 into 32534, far beyond
// the 28 string bytes.
std::string withByte(std::string s, size_t at, char value)
{
    s[at] = value;
    return s;
}

class TrRejectedFile : public ::testing::TestWithParam<BadFile> { };

TEST_P(TrRejectedFile, IsNotUsed)
{
    TempDir dir;
    std::string path = dir.write("xx.rtr", GetParam().bytes);
    EXPECT_EQ(tr_table_load(path.c_str()), nullptr);
}

// Offsets in the file: header 6, counts 12, groups at 18 (8 each), then the
// items (6 each), then the strings.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrRejectedFile,
    ::testing::Values(BadFile {"Empty", ""}, BadFile {"OnlyMagic", "RUVTR"},
                      BadFile {"WrongMagic", withByte(goodFile(), 0, 'X')},
                      BadFile {"Version1", withByte(goodFile(), 5, 1)},
                      BadFile {"ZeroGroups", std::string("RUVTR\0", 6) + std::string(12, '\0')},
                      BadFile {"OneByteShort", goodFile().substr(0, goodFile().size() - 1)},
                      BadFile {"CountsOnly", goodFile().substr(0, 18)},
                      BadFile {"HugeItemCount", withByte(goodFile(), 10, 0x7F)},
                      // group 3 claims 3 items where 2 follow its first
                      BadFile {"GroupRangePastItems", withByte(goodFile(), 18 + 8 + 3, 3)},
                      // first item of group 3 at a misaligned byte offset
                      BadFile {"GroupOffsetMisaligned", withByte(goodFile(), 18 + 8 + 7, 7)},
                      // the text offset of the last item points past the string area
                      BadFile {"TextOffsetPastStrings", withByte(goodFile(), 18 + 16 + 12 + 4, 0x7F)},
                      // the last text is not ended by a zero byte
                      BadFile {"UnterminatedText", goodFile().substr(0, goodFile().size() - 1) + "x"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TrTableFile, FifoIsRefusedWithoutWaiting)
{
    TempDir dir;
    // Opening a fifo for reading normally blocks until a writer opens it, so a plain blocking open
    // would hang here.
    fifotest::Fifo fifo(dir.write("xx.rtr", "") + ".fifo");
    ASSERT_TRUE(fifo.made());
    EXPECT_TRUE(fifotest::returnsWithoutWriter(fifo, [&] { EXPECT_EQ(tr_table_load(fifo.c_str()), nullptr); }));
}

// The added byte makes the file 81 bytes long where its counts call for 80.
TEST(TrTableFile, GoodFileFallsBackPerItem)
{
    TempDir dir;
    // One byte more than needed is fine; one less is rejected above.
    std::string path = dir.write("xx.rtr", goodFile() + "!");
    TablePtr loaded(tr_table_load(path.c_str()));
    ASSERT_TRUE(loaded);
    TablePtr base = builtin();
    EXPECT_EQ(lookup(loaded.get(), base.get(), 3, 0), "Bookmarks");
    // group 3 without item 10, group 4 absent: the built-in texts
    EXPECT_EQ(lookup(loaded.get(), base.get(), 3, 10), "すべて削除します。よろしいですか？");
    EXPECT_EQ(lookup(loaded.get(), base.get(), 4, 0), "スタイル設定");
    // no toolkit group in the file: all standard dialog texts stay built-in
    EXPECT_FALSE(tr_table_select_group(loaded.get(), TR_GROUP_TOOLKIT));
    EXPECT_EQ(lookup(loaded.get(), base.get(), -1, 2), "キャンセル");
    // in neither table: the empty text
    EXPECT_EQ(lookup(loaded.get(), base.get(), 3, 99), "");
}

// The fields from lcAll on have defaults, so cases that don't need them can stop after expected.
// An entry in files that ends in a slash creates a directory instead of a file.
struct LangCase {
    const char *name;
    const char *lang;     // LANG, or null to unset it
    const char *language; // explicit language, or null
    std::vector<std::string> files;
    const char *expected; // file loaded, or null
    const char *lcAll = nullptr;
    const char *lcMessages = nullptr;
    const char *languageList = nullptr; // LANGUAGE
};

class TrLanguageChoice : public ::testing::TestWithParam<LangCase> { };

TEST_P(TrLanguageChoice, LoadsTheRightFile)
{
    const LangCase &c = GetParam();
    TempDir dir;
    // Each file holds its own name as the text of group 0, item 1, so the text read back
    // identifies the file that was chosen.
    for (const std::string &f : c.files) {
        if (f.back() == '/')
            fs::create_directory(dir.path() + "/" + f);
        else
            dir.write(f, makeFile({{0, {{1, f}}}}));
    }
    // Must come before the load, which depends on these variables.
    ScopedLocaleEnv env(c.lang, c.lcAll, c.lcMessages, c.languageList);
    TablePtr t(tr_table_load_for_language(dir.path().c_str(), c.language));
    if (!c.expected) {
        EXPECT_EQ(t, nullptr);
        return;
    }
    ASSERT_TRUE(t);
    EXPECT_STREQ(tr_table_group_text(t.get(), 0, 1), c.expected);
}

// Together the cases fix the order of choice: the explicit language, the LANGUAGE list, LC_ALL,
// LC_MESSAGES, then LANG. With none of them set, English is tried; the C locale loads nothing,
// even with a LANGUAGE list. Within one entry the region file comes before the language file. So
// for eo:ja_JP:en there is no eo file and no ja_JP.rtr, but ja.rtr exists and is taken before
// en.rtr is considered.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrLanguageChoice,
    ::testing::Values(
        LangCase {"RegionFallsBackToLanguage", "ja_JP.UTF-8", nullptr, {"ja.rtr"}, "ja.rtr"},
        LangCase {"RegionFirst", "ja_JP.UTF-8", nullptr, {"ja.rtr", "ja_JP.rtr"}, "ja_JP.rtr"},
        LangCase {"LangC", "C", nullptr, {"C.rtr", "en.rtr"}, nullptr},
        LangCase {"LangUnsetMeansEnglish", nullptr, nullptr, {"en.rtr"}, "en.rtr"},
        LangCase {"TwoLettersNoFallback", "de", nullptr, {"en.rtr"}, nullptr},
        LangCase {"ExplicitLanguageWins", "ja_JP.UTF-8", "en_GB", {"ja.rtr", "en.rtr"}, "en.rtr"},
        LangCase {"DirectoryIsNotAFile", "fr_FR", nullptr, {"fr_FR.rtr/", "fr.rtr"}, "fr.rtr"},
        LangCase {"LcAllBeforeTheOthers",
                  "fr_FR.UTF-8",
                  nullptr,
                  {"fr.rtr", "ja.rtr", "de.rtr"},
                  "ja.rtr",
                  "ja_JP.UTF-8",
                  "de_DE.UTF-8"},
        LangCase {
            "LcMessagesBeforeLang", "fr_FR.UTF-8", nullptr, {"fr.rtr", "de.rtr"}, "de.rtr", nullptr, "de_DE.UTF-8"},
        LangCase {"EmptyLcAllIsUnset", "fr_FR.UTF-8", nullptr, {"fr.rtr", "ja.rtr"}, "fr.rtr", ""},
        LangCase {"ModifierIsCut", "de_DE@euro", nullptr, {"de_DE.rtr"}, "de_DE.rtr"},
        LangCase {"LanguageFirstEntryWeHave",
                  "fr_FR.UTF-8",
                  nullptr,
                  {"fr.rtr", "ja.rtr", "en.rtr"},
                  "ja.rtr",
                  nullptr,
                  nullptr,
                  "eo:ja_JP:en"},
        LangCase {"LanguageWithoutAFileFallsBackToLocale",
                  "fr_FR.UTF-8",
                  nullptr,
                  {"fr.rtr"},
                  "fr.rtr",
                  nullptr,
                  nullptr,
                  "eo::x"},
        LangCase {"LanguageIgnoredForTheCLocale", nullptr, nullptr, {"ja.rtr"}, nullptr, "C", nullptr, "ja"},
        LangCase {"ExplicitLanguageBeforeLanguageList",
                  "fr_FR",
                  "en",
                  {"ja.rtr", "en.rtr"},
                  "en.rtr",
                  nullptr,
                  nullptr,
                  "ja"}),
    [](const auto &info) { return std::string(info.param.name); });

// fr.rtr is valid, so the null result shows that the language file stands in for an absent region
// file, not for a damaged one.
TEST(TrTableFile, RegionFileThatIsBrokenIsRejected)
{
    TempDir dir;
    dir.write("fr_FR.rtr", "RUVTR");
    dir.write("fr.rtr", makeFile({{0, {{1, "fr"}}}}));
    // The first file found is the one used; a broken one means built-in texts.
    EXPECT_EQ(tr_table_load_for_language(dir.path().c_str(), "fr_FR"), nullptr);
}

TEST(TrEnglish, TranslatesEveryBuiltInItem)
{
    std::string path = std::string(YOMITE_STAGE_DIR) + "/share/yomite/en.rtr";
    TablePtr en(tr_table_load(path.c_str()));
    ASSERT_TRUE(en) << path;
    TablePtr base = builtin();
    std::vector<std::pair<int, int>> ids = allIds(TR_BUILTIN_DATA);
    // If the walk over the table missed ids, the loop below would check too little, so their
    // number is compared with the source first.
    ASSERT_EQ(ids.size(), countSource(YOMITE_SOURCE_DIR "/data/translations/ja.txt").items);
    for (auto [group, item] : ids) {
        const char *text = tr_table_group_text(en.get(), group, item);
        // An empty translation fails here just like a missing one.
        ASSERT_TRUE(text && *text) << "group " << group << " item " << item;
    }
    // The translated list must offer as many choices as the built-in one.
    EXPECT_EQ(listStrings(tr_table_group_text(en.get(), 4, 1205)).size(), 6u);
    EXPECT_STREQ(tr_table_group_text(en.get(), 1000, 1), "&File");
}

} // namespace
