#include "toolkit/base/alloc.h"
#include "toolkit/base/ini_reader.h"
#include "toolkit/base/ini_writer.h"
#include "toolkit/base/str.h"
#include "tests/base/fifo_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

struct IniDeleter {
    void operator()(IniReader *ini) const { ini_free(ini); }
};
using IniPtr = std::unique_ptr<IniReader, IniDeleter>;

class IniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-ini-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    IniPtr load(const std::string &bytes) const
    {
        std::ofstream(dir_ + "/t.conf", std::ios::binary) << bytes;
        return IniPtr(ini_load(dir_.c_str(), "t.conf"));
    }

    std::string dir_;
};

const char *const MISSING = "<missing>";

struct ParseCase {
    const char *name;
    std::string file;
    const char *group;
    const char *key;
    const char *expected; // MISSING when no lookup finds the key
};

class IniParse : public IniFile, public ::testing::WithParamInterface<ParseCase> { };

TEST_P(IniParse, FindsTheValue)
{
    const ParseCase &c = GetParam();
    IniPtr ini = load(c.file);
    ini_select_group(ini.get(), c.group);
    EXPECT_STREQ(ini_get_raw(ini.get(), c.key, MISSING), c.expected);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, IniParse,
    ::testing::Values(ParseCase {"NoFinalNewline", "[a]\nx=1", "a", "x", "1"},
                      ParseCase {"KeyCaseIgnored", "[g]\nVer=1\n", "g", "ver", "1"},
                      ParseCase {"GroupCaseIgnored", "[STYLES]\nver=1\n", "styles", "VER", "1"},
                      ParseCase {"EmptyHeaderStartsNoGroup", "[a]\ny=2\n[]\nx=1\n", "a", "x", MISSING},
                      ParseCase {"KeysBeforeEmptyHeaderStay", "[a]\ny=2\n[]\nx=1\n", "a", "y", "2"},
                      ParseCase {"FirstOfTwoGroupsWins", "[0]\nk=first\n[0]\nk=second\n", "0", "k", "first"},
                      ParseCase {"FirstOfTwoKeysWins", "[a]\nk=1\nk=2\n", "a", "k", "1"},
                      ParseCase {"NameNotTrimmed", "[g]\na = 1\n", "g", "a ", " 1"},
                      ParseCase {"TrimmedNameMissing", "[g]\na = 1\n", "g", "a", MISSING},
                      ParseCase {"ValueCutBeforeFF",
                                 "[g]\nk=ab\xff"
                                 "cd\n",
                                 "g", "k", "ab"},
                      ParseCase {"ValueCutAfterBom",
                                 "[g]\nk=a\xef\xbb\xbf"
                                 "b\n",
                                 "g", "k", "a\xef\xbb\xbf"},
                      ParseCase {"ValueCutAtTruncatedSequence", "[g]\nk=a\xe3\x81\n", "g", "k", "a"},
                      ParseCase {"CrLf", "[g]\r\nx=1\r\ny=2\r\n", "g", "x", "1"},
                      ParseCase {"LoneCr", "[g]\rx=1\ry=2", "g", "y", "2"},
                      ParseCase {"HashComment", "[g]\n#x=1\n", "g", "#x", MISSING},
                      ParseCase {"LeadingSpaceIsComment", "[g]\n z=3\n", "g", " z", MISSING},
                      ParseCase {"KeyWithoutEqualsIgnored", "[g]\nw\nw=2\n", "g", "w", "2"},
                      ParseCase {"UnderscoreKey", "[g]\n_u=6\n", "g", "_u", "6"},
                      ParseCase {"DigitKey", "[g]\n9=7\n", "g", "9", "7"},
                      ParseCase {"ValueKeepsLaterEquals", "[g]\nx=1=2\n", "g", "x", "1=2"},
                      ParseCase {"EmptyValue", "[g]\nx=\n", "g", "x", ""},
                      ParseCase {"TextAfterBracket", "[g] note\nx=1\n", "g", "x", "1"},
                      ParseCase {"HeaderWithoutBracket", "[g\nx=1\n", "g", "x", "1"},
                      ParseCase {"KeysBeforeFirstGroup", "x=1\n[g]\ny=2\n", "g", "x", MISSING},
                      ParseCase {"GroupWithoutKeys", "[a]\n[b]\nx=1\n", "a", "x", MISSING},
                      ParseCase {"ZeroByteEndsValue", "[g]\nx=a\0b\ny=2\n"s, "g", "x", "a"},
                      ParseCase {"ZeroByteDoesNotEndFile", "[g]\nx=a\0b\ny=2\n"s, "g", "y", "2"},
                      ParseCase {"BinaryJunk", "\x01\xff\xfe\0[\0\r\r\n=\n[g]\nk=v"s, "g", "k", "v"},
                      ParseCase {"NoGroupSelected", "[g]\nx=1\n", "h", "x", MISSING}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFile, LongLinesAndMissingFiles)
{
    std::string value(1 << 20, 'v');
    IniPtr ini = load("[g]\nk=" + value + "\n" + std::string(300000, '#') + "\nz=1");
    ASSERT_TRUE(ini_select_group(ini.get(), "g"));
    EXPECT_EQ(std::string(ini_get_raw(ini.get(), "k", "")), value);
    EXPECT_EQ(ini_get_int(ini.get(), "z", 0), 1);

    for (const char *name : {"absent.conf", ""}) {
        IniPtr none(ini_load(dir_.c_str(), name));
        ASSERT_TRUE(none);
        EXPECT_FALSE(ini_select_group(none.get(), "g"));
        EXPECT_EQ(ini_get_int(none.get(), "k", 5), 5);
    }
    IniPtr empty = load("");
    EXPECT_FALSE(ini_select_group(empty.get(), "g"));
}

struct NumberCase {
    const char *value;
    int asInt;
    uint32_t asHex;
};

class IniNumbers : public IniFile, public ::testing::WithParamInterface<NumberCase> { };

TEST_P(IniNumbers, ConvertAsC)
{
    const NumberCase &c = GetParam();
    IniPtr ini = load(std::string("[g]\nk=") + c.value + "\n");
    ASSERT_TRUE(ini_select_group(ini.get(), "g"));
    EXPECT_EQ(ini_get_int(ini.get(), "k", 99), c.asInt);
    EXPECT_EQ(ini_get_hex(ini.get(), "k", 99), c.asHex);
    EXPECT_EQ(ini_get_int(ini.get(), "other", 99), 99);
    EXPECT_EQ(ini_get_hex(ini.get(), "other", 0xabc), 0xabcu);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniNumbers,
                         ::testing::Values(NumberCase {"42", 42, 0x42}, NumberCase {"", 0, 0},
                                           NumberCase {"-7", -7, uint32_t(-7)}, NumberCase {"12abc", 12, 0x12abc},
                                           NumberCase {"abc", 0, 0xabc}, NumberCase {" 5", 5, 5},
                                           NumberCase {"0x1f", 0, 0x1f}, NumberCase {"fAfAfA", 0, 0xfafafa},
                                           NumberCase {"99999999999", INT_MAX, 0xFFFFFFFF},
                                           NumberCase {"-99999999999", INT_MIN, 0xFFFFFFFF}));

// A settings file that is a FIFO reads as empty, without waiting for a writer.
TEST_F(IniFile, FifoReadsAsEmpty)
{
    fifotest::Fifo fifo(dir_ + "/fifo.conf");
    ASSERT_TRUE(fifo.made());
    EXPECT_TRUE(fifotest::returnsWithoutWriter(fifo, [&] {
        IniPtr ini(ini_load(dir_.c_str(), "fifo.conf"));
        ASSERT_NE(ini, nullptr);
        EXPECT_FALSE(ini_select_group(ini.get(), "main"));
    }));
}

TEST_F(IniFile, TextLookups)
{
    IniPtr ini = load("[g]\nmode=Vertical\nempty=\n");
    EXPECT_FALSE(ini_value_equals(ini.get(), "mode", "Vertical", false)); // nothing selected
    ASSERT_TRUE(ini_select_group(ini.get(), "G"));
    EXPECT_TRUE(ini_value_equals(ini.get(), "mode", "Vertical", false));
    EXPECT_FALSE(ini_value_equals(ini.get(), "mode", "vertical", false));
    EXPECT_TRUE(ini_value_equals(ini.get(), "mode", "vertical", true));
    EXPECT_FALSE(ini_value_equals(ini.get(), "missing", "", true));

    char *copy = ini_get_copy(ini.get(), "mode", "x");
    EXPECT_STREQ(copy, "Vertical");
    mem_free(copy);
    copy = ini_get_copy(ini.get(), "missing", "def");
    EXPECT_STREQ(copy, "def");
    mem_free(copy);
    EXPECT_EQ(ini_get_copy(ini.get(), "empty", "def"), nullptr);
    EXPECT_EQ(ini_get_copy(ini.get(), "missing", nullptr), nullptr);

    // Selecting a missing group leaves none selected; clearing drops all.
    EXPECT_FALSE(ini_select_group(ini.get(), "h"));
    EXPECT_EQ(ini_get_raw(ini.get(), "mode", nullptr), nullptr);
    ASSERT_TRUE(ini_select_group(ini.get(), "g"));
    ini_clear(ini.get());
    EXPECT_EQ(ini_get_raw(ini.get(), "mode", nullptr), nullptr);
    EXPECT_FALSE(ini_select_group(ini.get(), "g"));
}

TEST_F(IniFile, NumberListsAndNumberKeys)
{
    IniPtr ini = load("[3]\ngap=1,2,,4\nwide=70000,-1,300\nhex=ff,1A\n10=5\n11=ff\n");
    ASSERT_TRUE(ini_select_group_number(ini.get(), 3));
    uint32_t v32[4] = {};
    EXPECT_EQ(ini_get_number_list(ini.get(), "gap", v32, 4, 4, false), 2);
    EXPECT_EQ(v32[0], 1u);
    EXPECT_EQ(v32[1], 2u);
    uint16_t v16[4] = {};
    EXPECT_EQ(ini_get_number_list(ini.get(), "wide", v16, 4, 2, false), 3);
    EXPECT_EQ(v16[0], uint16_t(70000));
    EXPECT_EQ(v16[1], 0xFFFF);
    uint8_t v8[4] = {};
    EXPECT_EQ(ini_get_number_list(ini.get(), "hex", v8, 1, 1, true), 1); // stops at count
    EXPECT_EQ(v8[0], 0xFF);
    EXPECT_EQ(v8[1], 0);
    EXPECT_EQ(ini_get_number_list(ini.get(), "hex", v8, 4, 1, true), 2);
    EXPECT_EQ(v8[1], 0x1A);
    EXPECT_EQ(ini_get_number_list(ini.get(), "missing", v8, 4, 1, true), 0);
    EXPECT_EQ(ini_get_number_list(ini.get(), "hex", v8, 4, 3, true), 0);

    // Enumeration walks the group's keys in file order.
    int key = 0, value = 0;
    ASSERT_TRUE(ini_select_group(ini.get(), "3"));
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(ini_next_number_key(ini.get(), true, &key, &value));
    EXPECT_EQ(key, 0); // "hex" read as a number
    ASSERT_TRUE(ini_next_number_key(ini.get(), false, &key, &value));
    EXPECT_EQ(key, 10);
    EXPECT_EQ(value, 5);
    ASSERT_TRUE(ini_next_number_key(ini.get(), true, &key, &value));
    EXPECT_EQ(key, 11);
    EXPECT_EQ(value, 0xff);
    EXPECT_FALSE(ini_next_number_key(ini.get(), true, &key, &value));
}

TEST_F(IniFile, WrittenFileReadsBack)
{
    SettingsFilePtr f(ini_create(dir_.c_str(), "w.conf"));
    ASSERT_TRUE(f);
    FILE *fp = settings_file_stream(f.get());
    const uint16_t list[] = {1, 300, 65535};
    ini_put_group(fp, "main");
    ini_put_int(fp, "width", -640);
    ini_put_hex(fp, "colour", 0xFAF2E3);
    ini_put_text(fp, "title", "行 = line");
    ini_put_text(fp, "none", nullptr);
    ini_put_number_list(fp, "list", list, 3, 2, false);
    ini_put_number_list(fp, "hexlist", list, 3, 2, true);
    ini_put_group_number(fp, 7);
    ini_put_number_int(fp, 0, 12);
    ini_put_number_hex(fp, 1, 0xabc);
    ASSERT_TRUE(settings_file_commit(f.release()));

    std::ifstream in(dir_ + "/w.conf");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[main]\nwidth=-640\ncolour=faf2e3\ntitle=行 = line\nnone=\nlist=1,300,65535\n"
                    "hexlist=1,12c,ffff\n[7]\n0=12\n1=abc\n");

    IniPtr ini(ini_load(dir_.c_str(), "w.conf"));
    ASSERT_TRUE(ini_select_group(ini.get(), "main"));
    EXPECT_EQ(ini_get_int(ini.get(), "width", 0), -640);
    EXPECT_EQ(ini_get_hex(ini.get(), "colour", 0), 0xFAF2E3u);
    EXPECT_STREQ(ini_get_raw(ini.get(), "title", nullptr), "行 = line");
    uint16_t back[3] = {};
    EXPECT_EQ(ini_get_number_list(ini.get(), "hexlist", back, 3, 2, true), 3);
    EXPECT_EQ(back[1], 300);
    ASSERT_TRUE(ini_select_group_number(ini.get(), 7));
    EXPECT_EQ(ini_get_hex(ini.get(), "1", 0), 0xabcu);
}

TEST_F(IniFile, StrValuesAndArrays)
{
    Str recent[10] = {};
    str_set(&recent[0], "/books/a.txt");
    str_set(&recent[2], "/books/c.txt");
    StrHolder title;
    str_set(title.get(), "吾輩は猫である");
    SettingsFilePtr f(ini_create(dir_.c_str(), "r.conf"));
    ASSERT_TRUE(f);
    FILE *fp = settings_file_stream(f.get());
    ini_put_group(fp, "recentfile");
    ini_put_str_array(fp, 0, recent, 10);
    ini_put_group(fp, "main");
    ini_put_str(fp, "title", title.get());
    ini_put_str(fp, "empty", nullptr);
    ASSERT_TRUE(settings_file_commit(f.release()));

    IniPtr ini(ini_load(dir_.c_str(), "r.conf"));
    ASSERT_TRUE(ini_select_group(ini.get(), "recentfile"));
    EXPECT_EQ(ini_get_raw(ini.get(), "1", nullptr), nullptr); // empty elements are left out
    Str back[10] = {};
    str_set(&back[1], "stale");
    ini_get_str_array(ini.get(), 0, back, 10);
    EXPECT_STREQ(back[0].c_str(), "/books/a.txt");
    EXPECT_TRUE(str_is_empty(&back[1]));
    EXPECT_STREQ(back[2].c_str(), "/books/c.txt");
    ASSERT_TRUE(ini_select_group(ini.get(), "main"));
    StrHolder got;
    EXPECT_TRUE(ini_get_str(ini.get(), "title", got.get(), "x"));
    EXPECT_STREQ(got->c_str(), "吾輩は猫である");
    EXPECT_TRUE(ini_get_str(ini.get(), "empty", got.get(), "x"));
    EXPECT_TRUE(str_is_empty(got.get()));
    EXPECT_FALSE(ini_get_str(ini.get(), "missing", got.get(), "def"));
    EXPECT_STREQ(got->c_str(), "def");
    EXPECT_FALSE(ini_get_str(ini.get(), "missing", got.get(), nullptr));
    EXPECT_TRUE(str_is_empty(got.get()));
    str_array_free(recent, 10);
    str_array_free(back, 10);
}

} // namespace
