/*
 * Exercises a growable UTF-8 string type together with the parsing, path, escaping, pattern and
 * option helpers built on it. Text enters through set, append, prepend or format calls, which
 * filter bad sequences and enlarge the buffer as needed, and the results are compared by content,
 * length or capacity. A zero-filled string is a valid empty one; StrHolder is used where a test
 * leaves the release to scope, while plain strings, arrays and returned lists are freed
 * explicitly. Larger sets of inputs are kept in tables, two of which drive parameterised tests.
 */
#include "toolkit/base/alloc.h"
#include "toolkit/base/str.h"
#include "toolkit/base/str_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Built from the stored length and not from the terminator, so a length that disagrees with the
// bytes shows up in a comparison.
std::string text(const Str &s) { return std::string(s.c_str(), static_cast<size_t>(s.len)); }

} // namespace

TEST(Str, ZeroFilledIsEmpty)
{
    Str s {};
    EXPECT_TRUE(str_is_empty(&s));
    EXPECT_STREQ(s.c_str(), "");
    EXPECT_TRUE(str_equals(&s, nullptr));
    EXPECT_TRUE(str_equals(&s, ""));
    // str_compare differs from str_equals here: it is false for an empty string even against empty
    // text, although it is true for equal non-empty text.
    EXPECT_FALSE(str_compare(&s, ""));
    str_clear(&s);
    str_free(&s);
    Str src {};
    EXPECT_TRUE(str_copy(&s, &src));
    // Copying an empty source still gives the target a buffer of the smallest size, 32 bytes.
    EXPECT_EQ(s.alloc, 32);
    EXPECT_NE(s.buf, nullptr);
    str_free(&s);
    EXPECT_EQ(s.buf, nullptr);
    EXPECT_EQ(s.alloc, 0);
}

// Capacity includes the terminator: 31 bytes fill a 32-byte buffer, and the 32nd needs 33, which
// moves it to 64. The longest text is therefore STR_MAX_ALLOC - 1 bytes, and a set, append or
// format that would pass it fails and leaves the old text in place.
TEST(Str, CapacityRule)
{
    StrHolder h;
    Str *s = h.get();
    ASSERT_TRUE(str_set(s, "a"));
    EXPECT_EQ(s->alloc, 32);
    ASSERT_TRUE(str_append(s, std::string(30, 'b').c_str()));
    EXPECT_EQ(s->alloc, 32); // 31 bytes and the terminator
    ASSERT_TRUE(str_append_char(s, 'c'));
    EXPECT_EQ(s->alloc, 64);
    EXPECT_EQ(s->len, 32);
    std::string big(STR_MAX_ALLOC - 1, 'x');
    ASSERT_TRUE(str_set(s, big.c_str()));
    EXPECT_EQ(s->alloc, STR_MAX_ALLOC);
    EXPECT_FALSE(str_append_char(s, 'y'));
    EXPECT_EQ(s->len, STR_MAX_ALLOC - 1);
    std::string bigger(STR_MAX_ALLOC, 'z');
    ASSERT_TRUE(str_set(s, "keep"));
    EXPECT_FALSE(str_set(s, bigger.c_str()));
    EXPECT_TRUE(str_equals(s, "keep"));
    EXPECT_FALSE(str_format(s, "%s%s", big.c_str(), "yy"));
    EXPECT_TRUE(str_equals(s, "keep"));
}

TEST(Str, ValidatingCopy)
{
    // Two kinds of bad input are treated differently. A complete sequence for an unwanted code
    // point (U+FEFF, the surrogate U+D800, or U+110000) is left out and copying goes on; a stray,
    // invalid or cut-off byte ends the copy. Some literals are split because a hex escape would
    // otherwise swallow letters such as "cd" as further digits.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"ab\x80"
         "cd",
         "ab"},
        {"a\xEF\xBB\xBF"
         "b",
         "ab"},
        {"x\xED\xA0\x80y", "xy"},
        {"p\xF4\x90\x80\x80q", "pq"},
        {"\xC0\xAF"
         "z",
         ""},
        {"ok\xE3\x81", "ok"},
        {"\xE3\x81\x82\xF8", "\xE3\x81\x82"},
    };
    for (const Case &c : cases) {
        StrHolder s;
        ASSERT_TRUE(str_set(s.get(), c.in.c_str()));
        EXPECT_EQ(text(s.s), c.out);
        // Appending applies the same filter, and the leading "<" shows that the text already
        // present survives even when nothing is added.
        StrHolder t;
        str_set(t.get(), "<");
        str_append(t.get(), c.in.c_str());
        EXPECT_EQ(text(t.s), "<" + c.out);
    }
    StrHolder n;
    // The byte limit cuts a sequence short: that ends the copy.
    str_set_n(n.get(), "a\xE3\x81\x82", 3);
    EXPECT_EQ(text(n.s), "a");
    str_set_n(n.get(), "abc", 0);
    EXPECT_TRUE(str_is_empty(n.get()));
    str_set(n.get(), "abc");
    str_set(n.get(), nullptr);
    EXPECT_TRUE(str_is_empty(n.get()));
}

TEST(Str, SetFromOwnText)
{
    StrHolder s;
    str_set(s.get(), "hello world, this text is longer than thirty-two bytes");
    // The source lies inside the buffer being overwritten, 6 bytes in, so the copy must cope with
    // overlapping ranges.
    str_set(s.get(), s->buf + 6);
    EXPECT_STREQ(s->c_str(), "world, this text is longer than thirty-two bytes");
    int len = s->len;
    // Appending a string to itself doubles 48 bytes to 96, and the 97 bytes needed exceed what the
    // first text required. The source must stay readable if growing moves the buffer.
    str_append(s.get(), s->buf);
    EXPECT_EQ(s->len, 2 * len);
}

TEST(Str, SetVariants)
{
    StrHolder s;
    // A length of -1 means the array ends at the 0 element. U+FEFF is dropped, as it is when UTF-8
    // is copied.
    const uint32_t cps[] = {'a', 0x3042, 0xFEFF, 0x1F600, 0};
    ASSERT_TRUE(str_set_utf32(s.get(), cps, -1));
    EXPECT_EQ(text(s.s), "a\xE3\x81\x82\xF0\x9F\x98\x80");
    // Each unit holds its bytes swapped: 0x3DD8 is read as 0xD83D and 0x00DE as 0xDE00. That pair
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const uint16_t be[] = {0x3000, 0x4230, 0x3DD8, 0x00DE}; // "0", U+3042, U+1F600 big-endian
    ASSERT_TRUE(str_set_utf16(s.get(), be, 4, true));
    EXPECT_EQ(text(s.s), "0\xE3\x81\x82\xF0\x9F\x98\x80");
    // Swapped, these are a low surrogate followed by a high one, the wrong order. Conversion
    // fails, and the string keeps its former text.
    const uint16_t bad[] = {0x00DC, 0x3DD8};
    str_set(s.get(), "keep");
    EXPECT_FALSE(str_set_utf16(s.get(), bad, 2, true));
    EXPECT_TRUE(str_equals(s.get(), "keep"));
    str_set_int(s.get(), -42);
    EXPECT_TRUE(str_equals(s.get(), "-42"));
    str_set_int_width(s.get(), 7, 3, true);
    EXPECT_TRUE(str_equals(s.get(), "007"));
    // A whole number loses its decimals altogether, so 3.0 becomes "3", while 2.5 is padded to the
    // two places asked for.
    str_set_real(s.get(), 3.0, 2);
    EXPECT_TRUE(str_equals(s.get(), "3"));
    str_set_real(s.get(), 2.5, 2);
    EXPECT_TRUE(str_equals(s.get(), "2.50"));
    str_append_real(s.get(), -1.0, 1);
    EXPECT_TRUE(str_equals(s.get(), "2.50-1"));
    str_set_char(s.get(), 'q');
    str_append_cp(s.get(), 0x3042);
    // 0x110000 lies beyond the last Unicode code point and adds nothing.
    str_append_cp(s.get(), 0x110000);
    str_append_int(s.get(), 5);
    EXPECT_TRUE(str_equals(s.get(), "q\xE3\x81\x82"
                                    "5"));
    // The stray 0x80 ends the copied text, so the ">" after it never arrives and just "<" is put
    // in front.
    str_prepend(s.get(), "<\x80>");
    EXPECT_TRUE(str_equals(s.get(), "<q\xE3\x81\x82"
                                    "5"));
    StrHolder t;
    str_copy(t.get(), s.get());
    str_append_str(t.get(), s.get());
    EXPECT_EQ(t->len, 2 * s->len);
    str_set_locale(t.get(), "locale", -1);
    EXPECT_TRUE(str_equals(t.get(), "locale"));
}

namespace {

// The run member is a plain function pointer, so each lambda in the table must be free of
// captures.
struct FormatCase {
    const char *name;
    std::string expected;
    bool (*run)(Str *s);
};

// The returned value carries its buffer with it, and the caller has to free it.
Str other_str()
{
    Str t {};
    str_set(&t, "tee");
    return t;
}

// The format letters have rules of their own. A width on %d is an exact digit count: "%2d" keeps
// the last two digits of 12345, and the sign comes on top, so -7 with "%02d" is "-07". On %x the
// width stops at 16, and on %s it limits the bytes without splitting a character. %F takes an
// integer and places the decimal point, so 123 with "%.1F" is "12.3". An out-of-range %c, a null
// %s, an unknown letter and a lone trailing percent print nothing; the unknown letter also takes
// no argument, so the 7 still reaches %d.
const FormatCase format_cases[] = {
    {"plain", "a/b%", [](Str *s) { return str_format(s, "a/b%%"); }},
    {"d", "3/10", [](Str *s) { return str_format(s, "%d/%d", 3, 10); }},
    {"d_negative", "-2147483648", [](Str *s) { return str_format(s, "%d", INT32_MIN); }},
    {"d_width_spaces", "  5", [](Str *s) { return str_format(s, "%3d", 5); }},
    {"d_width_zeros", "005", [](Str *s) { return str_format(s, "%03d", 5); }},
    {"d_width_drops", "45", [](Str *s) { return str_format(s, "%2d", 12345); }},
    {"d_star", "0042", [](Str *s) { return str_format(s, "%0*d", 4, 42); }},
    {"d_negative_zeros", "-07", [](Str *s) { return str_format(s, "%02d", -7); }},
    {"x", "ff", [](Str *s) { return str_format(s, "%x", 255u); }},
    {"X_zero", "00ABCDEF", [](Str *s) { return str_format(s, "%08X", 0xABCDEFu); }},
    {"x_width_cap", "0000000000000001", [](Str *s) { return str_format(s, "%040x", 1u); }},
    {"c", "aZ", [](Str *s) { return str_format(s, "%c%c%c", 'a', 300, 'Z'); }},
    {"s", "abc\xE3\x81\x82", [](Str *s) { return str_format(s, "%s", "abc\xE3\x81\x82"); }},
    {"s_width", "ab", [](Str *s) { return str_format(s, "%2s", "abcdef"); }},
    {"s_width_cuts_char", "a", [](Str *s) { return str_format(s, "%2s", "a\xE3\x81\x82"); }},
    {"s_null", "[]", [](Str *s) { return str_format(s, "[%s]", static_cast<const char *>(nullptr)); }},
    {"t", "<tee>",
     [](Str *s) {
         // %t takes a pointer to a string object, which must stay alive until the call has copied
         // its text.
         Str t = other_str();
         bool ok = str_format(s, "<%t>", &t);
         str_free(&t);
         return ok;
     }},
    {"F_1", "12.3", [](Str *s) { return str_format(s, "%.1F", 123); }},
    {"F_small", "0.5", [](Str *s) { return str_format(s, "%.1F", 5); }},
    {"F_zeros", "0.005", [](Str *s) { return str_format(s, "%.3F", 5); }},
    {"F_negative", "-1.25", [](Str *s) { return str_format(s, "%.2F", -125); }},
    {"F_precision_0", "77", [](Str *s) { return str_format(s, "%F", 77); }},
    {"unknown_letter", "[]7", [](Str *s) { return str_format(s, "[%q]%d", 7); }},
    {"trailing_percent", "ab", [](Str *s) { return str_format(s, "ab%"); }},
    {"append", "x=1,y=2", [](Str *s) { return str_format(s, "x=%d", 1) && str_append_format(s, ",y=%d", 2); }},
};

class StrFormat : public testing::TestWithParam<FormatCase> { };

// GoogleTest finds this overload through the argument's namespace and shows the case name in
// failure messages instead of raw bytes.
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }

} // namespace

TEST_P(StrFormat, Letters)
{
    StrHolder s;
    // Starting from "old" shows that formatting replaces the previous text and does not add to it.
    str_set(s.get(), "old");
    ASSERT_TRUE(GetParam().run(s.get()));
    EXPECT_EQ(text(s.s), GetParam().expected);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, StrFormat, testing::ValuesIn(format_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Str, Numbers)
{
    char buf[STR_NUMBER_BUFSIZE];
    EXPECT_EQ(str_number_int(buf, -305), 4);
    EXPECT_STREQ(buf, "-305");
    // The width is capped at 30 digits, so asking for 40 writes and reports 30.
    EXPECT_EQ(str_number_width(buf, 5, 40, true), 30);
    EXPECT_EQ(str_number_width(buf, -3, 3, false), 4); // the sign is not a digit
    EXPECT_STREQ(buf, "  -3");
    str_number_fixed(buf, 1234, 2);
    EXPECT_STREQ(buf, "12.34");
}

// Positions count from 0, which puts the two "l" bytes of "Hello.txt" at 2 and 3, and -1 means not
// found. Cutting at a byte removes that byte and everything after it. An empty string converts to
// 0 and has 0 as its last byte.
TEST(Str, Queries)
{
    StrHolder s;
    str_set(s.get(), "Hello.txt");
    EXPECT_TRUE(str_equals_nocase(s.get(), "hELLO.TXT"));
    EXPECT_FALSE(str_equals_nocase(s.get(), "hello.tx"));
    EXPECT_TRUE(str_compare(s.get(), "Hello.txt"));
    EXPECT_EQ(str_last_byte(s.get()), 't');
    EXPECT_EQ(str_find_byte(s.get(), 'l'), 2);
    EXPECT_EQ(str_find_last_byte(s.get(), 'l'), 3);
    EXPECT_EQ(str_find_byte(s.get(), 'z'), -1);
    str_cut_at_byte(s.get(), '.');
    EXPECT_TRUE(str_equals(s.get(), "Hello"));
    str_set(s.get(), "42");
    EXPECT_EQ(str_to_int(s.get()), 42);
    Str empty {};
    EXPECT_EQ(str_to_int(&empty), 0);
    EXPECT_EQ(str_last_byte(&empty), 0);
    str_set(s.get(), "2.5");
    EXPECT_DOUBLE_EQ(str_to_real(s.get()), 2.5);
}

// Runs of digits compare by value, so 2 sorts before 10. Leading zeros do not count: "x007" and
// "x7" give 0, which means equal rank and not identical text.
TEST(Str, NaturalCompare)
{
    struct Case {
        const char *a, *b;
        int result;
    } cases[] = {
        {"file2", "file10", -1}, {"file10", "file2", 1}, {"a", "a", 0},   {"a", "b", -1},
        {"x007", "x7", 0},       {"ab", "a", 1},         {"9", "10", -1}, {"b1", "a2", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str_compare_natural(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(Str, IntegerLists)
{
    int v[4] = {};
    // Five fields meet room for four, so 4 is returned and the last field is left out. The empty
    // field still takes a slot, with the value 0.
    EXPECT_EQ(str_to_int_list("1,-2,,30,5", ',', v, 4), 4);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 30);
    // With a separator of 0 the numbers are picked out of the surrounding text: 640 and 480.
    EXPECT_EQ(str_to_int_list("w=640 h=480", 0, v, 4), 2);
    EXPECT_EQ(v[1], 480);
    EXPECT_EQ(str_to_int_list_clamped("5,500", ',', v, 4, 0, 100), 2);
    EXPECT_EQ(v[1], 100);
    EXPECT_EQ(str_to_int_list("", ',', v, 4), 0);
}

TEST(Str, Fields)
{
    StrHolder f;
    // Adjacent separators enclose empty fields, so "x" is field 2 of two tabs and an "x". An index
    // past the last field gives an empty result.
    struct Case {
        const char *text;
        int index;
        const char *field;
    } cases[] = {
        {"a\tb\tc", 2, "c"}, {"a\tb", 2, ""}, {"a\tb", 0, "a"}, {"\t\tx", 2, "x"}, {"", 0, ""},
    };
    for (const Case &c : cases) {
        str_get_field(f.get(), c.text, '\t', c.index);
        EXPECT_TRUE(str_equals(f.get(), c.field)) << c.text << " " << c.index;
    }
    // A backslash protects the next byte: the escaped comma stays in field 0 as plain text, and a
    // doubled backslash comes out as one.
    str_get_field_unescaped(f.get(), "a\\,b,c", ',', 0);
    EXPECT_TRUE(str_equals(f.get(), "a,b"));
    str_get_field_unescaped(f.get(), "a\\,b,c\\\\", ',', 1);
    EXPECT_TRUE(str_equals(f.get(), "c\\"));

    StrHolder s;
    str_set(s.get(), "a,b");
    str_set_field(s.get(), ',', 1, "B");
    EXPECT_TRUE(str_equals(s.get(), "a,B"));
    // Writing field 3 of a two-field string first fills the gap with an empty field, hence the two
    // commas in a row.
    str_set_field(s.get(), ',', 3, "d");
    EXPECT_TRUE(str_equals(s.get(), "a,B,,d"));
    Str empty {};
    str_set_field(&empty, ',', 1, "x");
    EXPECT_TRUE(str_equals(&empty, ",x"));
    str_free(&empty);
}

TEST(Str, SplitListsTokensLines)
{
    char *list = str_split_list("a,b", ',');
    ASSERT_NE(list, nullptr);
    // Each item ends with a zero byte, and one more zero closes the list. The explicit length of 5
    // lets the comparison see past the first terminator.
    EXPECT_EQ(std::string(list, 5), std::string("a\0b\0\0", 5));
    EXPECT_EQ(str_list_count(list), 2);
    EXPECT_STREQ(str_list_field(list, 1), "b");
    EXPECT_EQ(str_list_field(list, 2), nullptr);
    mem_free(list);

    // Tokens differ from fields: runs of separators are skipped and never give an empty token. The
    // cursor moves along with each call, so repeated calls walk through the text.
    const char *cursor = ",,ab,,c";
    const char *start, *end;
    ASSERT_TRUE(str_next_token(&cursor, ',', &start, &end));
    EXPECT_EQ(std::string(start, end), "ab");
    ASSERT_TRUE(str_next_token(&cursor, ',', &start, &end));
    EXPECT_EQ(std::string(start, end), "c");
    EXPECT_FALSE(str_next_token(&cursor, ',', &start, &end));
    int len = 0;
    // The second token "z" starts at byte 6, after two spaces, "xy" and two more spaces. An index
    // without a token gives -1.
    EXPECT_EQ(str_nth_token("  xy  z", ' ', 1, &len), 6);
    EXPECT_EQ(len, 1);
    EXPECT_EQ(str_nth_token("  xy  z", ' ', 2, &len), -1);

    // This has to be a writable array, because passing true makes the call overwrite the line
    // break.
    char lines[] = "a\r\nb\rc\nd";
    char *p = str_next_line(lines, true);
    EXPECT_STREQ(lines, "a");
    // Both bytes of the CR LF pair become zero, at indexes 1 and 2, and the next line starts at 3.
    // A lone CR or LF also counts as one break.
    EXPECT_EQ(lines[2], 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 'b');
    p = str_next_line(p, false);
    EXPECT_EQ(*p, 'c');
    p = str_next_line(p, false);
    EXPECT_EQ(*p, 'd');
    EXPECT_EQ(str_next_line(p, false), nullptr);
    // Empty text still counts as one line, since the count is one more than the number of breaks.
    EXPECT_EQ(str_count_lines(""), 1);
    EXPECT_EQ(str_count_lines("a\nb\r\nc"), 3);
}

namespace {

struct PathCase {
    const char *path;
    const char *dir, *file, *base, *ext;
};

// Just the last dot of the file name separates the extension: "b.tar.gz" splits into "b.tar" and
// "gz". A dot in a directory name or at the start of a file name does not count, and a path that
// ends in a slash has no file name.
const PathCase path_cases[] = {
    {"/x/y/z.txt", "/x/y", "z.txt", "z", "txt"},
    {"z.txt", "", "z.txt", "z", "txt"},
    {"noslash", "", "noslash", "noslash", ""},
    {"/a.b/c", "/a.b", "c", "c", ""},
    {"dir/.hidden", "dir", ".hidden", ".hidden", ""},
    {"/a/b.tar.gz", "/a", "b.tar.gz", "b.tar", "gz"},
    {"/dir/", "/dir", "", "", ""},
    {"", "", "", "", ""},
};

class StrPath : public testing::TestWithParam<PathCase> { };

void PrintTo(const PathCase &c, std::ostream *os) { *os << '"' << c.path << '"'; }

} // namespace

TEST_P(StrPath, Parts)
{
    const PathCase &c = GetParam();
    StrHolder s;
    str_path_dir(s.get(), c.path);
    EXPECT_EQ(text(s.s), c.dir);
    str_path_file_name(s.get(), c.path);
    EXPECT_EQ(text(s.s), c.file);
    str_path_base_name(s.get(), c.path);
    EXPECT_EQ(text(s.s), c.base);
    str_path_ext(s.get(), c.path);
    EXPECT_EQ(text(s.s), c.ext);
    StrHolder base, ext;
    str_path_split_ext(base.get(), ext.get(), c.path);
    // Unlike the base name, the first half of this split keeps the directory, and the extension
    // keeps its dot, so joining the halves restores the path exactly.
    EXPECT_EQ(text(base.s) + text(ext.s), c.path);
    EXPECT_EQ(text(ext.s), *c.ext ? std::string(".") + c.ext : std::string());
}

INSTANTIATE_TEST_SUITE_P(Table, StrPath, testing::ValuesIn(path_cases));

TEST(Str, PathEdits)
{
    StrHolder s;
    str_set(s.get(), "/x/y/z.txt");
    // The extension is compared as a whole and without regard to case, so "xt" does not match
    // "txt".
    EXPECT_TRUE(str_path_has_ext(s.get(), "TXT"));
    EXPECT_FALSE(str_path_has_ext(s.get(), "xt"));
    str_path_replace_ext(s.get(), "bak");
    EXPECT_TRUE(str_equals(s.get(), "/x/y/z.bak"));
    str_set(s.get(), "noext");
    str_path_replace_ext(s.get(), "conf");
    EXPECT_TRUE(str_equals(s.get(), "noext.conf"));

    // A trailing slash does not count as a level: "/a/b/" has the parent "/a". The root is its own
    // parent, and a name without a slash stays as it is.
    struct Case {
        const char *in, *parent;
    } parents[] = {{"/a/b", "/a"}, {"/a/b/", "/a"}, {"/a", "/"}, {"/", "/"}, {"rel", "rel"}, {"a/b", "a"}};
    for (const Case &c : parents) {
        str_set(s.get(), c.in);
        str_path_parent(s.get());
        EXPECT_TRUE(str_equals(s.get(), c.parent)) << c.in << " -> " << s->c_str();
    }
    // A slash is inserted between the parts when the directory lacks one; after "/" none is added,
    // which avoids "//etc".
    str_set(s.get(), "/a");
    str_path_append(s.get(), "b");
    str_path_append(s.get(), "c");
    EXPECT_TRUE(str_equals(s.get(), "/a/b/c"));
    str_set(s.get(), "/");
    str_path_append(s.get(), "etc");
    EXPECT_TRUE(str_equals(s.get(), "/etc"));
    str_set(s.get(), "file");
    str_path_prepend_dir(s.get(), "/d");
    EXPECT_TRUE(str_equals(s.get(), "/d/file"));
    str_set(s.get(), "/d/");
    str_path_remove_trailing_slash(s.get());
    EXPECT_TRUE(str_equals(s.get(), "/d"));
    str_set(s.get(), "/");
    str_path_remove_trailing_slash(s.get());
    EXPECT_TRUE(str_path_is_root(s.get()));
    // An empty path counts as the root as well.
    Str empty {};
    EXPECT_TRUE(str_path_is_root(&empty));
    str_path_dir_plus_name(s.get(), "/books/a.txt", "b.txt");
    EXPECT_TRUE(str_equals(s.get(), "/books/b.txt"));
    // Takes just the base name "a" from the second path and joins it to the new directory and
    // extension.
    str_path_in_dir_with_ext(s.get(), "/cache", "/books/a.txt", "idx");
    EXPECT_TRUE(str_equals(s.get(), "/cache/a.idx"));
    str_path_temp_dir(s.get());
    EXPECT_TRUE(str_equals(s.get(), "/tmp"));
}

TEST(Str, HomeAndAbsolute)
{
    // The value is copied into a string because changing the variable may invalidate the pointer
    // getenv returned. HOME belongs to the whole process, so it is set again before the remaining
    // checks.
    std::string old = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/reader", 1);
    StrHolder s;
    str_path_home_plus(s.get(), ".config/yomite");
    EXPECT_TRUE(str_equals(s.get(), "/home/reader/.config/yomite"));
    str_set(s.get(), "~/books");
    str_path_expand_tilde(s.get());
    EXPECT_TRUE(str_equals(s.get(), "/home/reader/books"));
    unsetenv("HOME");
    str_path_home(s.get());
    EXPECT_TRUE(str_is_empty(s.get()));
    setenv("HOME", old.c_str(), 1);

    // Resolving removes the "." and ".." parts, and the path has to exist: the missing directory
    // fails and stays unchanged.
    str_set(s.get(), "/usr/../usr/./bin");
    EXPECT_TRUE(str_path_absolute(s.get()));
    EXPECT_TRUE(str_equals(s.get(), "/usr/bin"));
    str_set(s.get(), "/no/such/dir/anywhere");
    EXPECT_FALSE(str_path_absolute(s.get()));
    EXPECT_TRUE(str_equals(s.get(), "/no/such/dir/anywhere"));
}

TEST(Str, Escapes)
{
    StrHolder s;
    // The backslash is escaped although just the comma is listed; otherwise the text could not be
    // read back unambiguously.
    str_escape_bytes(s.get(), "a,b\\c", ",");
    EXPECT_TRUE(str_equals(s.get(), "a\\,b\\\\c"));
    str_escape_quote(s.get(), "it's a $file (1).txt");
    EXPECT_TRUE(str_equals(s.get(), "it\\'s\\ a\\ \\$file\\ \\(1\\).txt"));
    // The slash and each byte of the multi-byte character are encoded, "~" stays as it is, and the
    // control byte 0x01 is dropped. The flag chooses "+" instead of "%20" for a space.
    str_url_encode(s.get(), "a b/\xE3\x81\x82~\x01", false);
    EXPECT_TRUE(str_equals(s.get(), "a%20b%2F%E3%81%82~"));
    str_url_encode(s.get(), "a b", true);
    EXPECT_TRUE(str_equals(s.get(), "a+b"));
    str_url_decode(s.get(), "a%20b+c%e3%81%82", true);
    EXPECT_TRUE(str_equals(s.get(), "a b c\xE3\x81\x82"));
    // A decoded zero byte ends the text, so "cd" and the incomplete "%4" never reach the result.
    // By contrast, a percent sign with no digits after it is kept literally.
    str_url_decode(s.get(), "ab%00cd%4", false);
    EXPECT_TRUE(str_equals(s.get(), "ab"));
    str_url_decode(s.get(), "50%", false);
    EXPECT_TRUE(str_equals(s.get(), "50%"));

    // Passing true keeps just the file entries, turned into decoded paths; comment lines are
    // skipped. With false, the web address comes through unchanged.
    char *paths = str_uri_list_to_paths("# comment\r\nfile:///tmp/a%20b.txt\r\nhttp://x/y\r\nfile:///c\r\n", true);
    ASSERT_NE(paths, nullptr);
    EXPECT_EQ(str_list_count(paths), 2);
    EXPECT_STREQ(str_list_field(paths, 0), "/tmp/a b.txt");
    EXPECT_STREQ(str_list_field(paths, 1), "/c");
    mem_free(paths);
    paths = str_uri_list_to_paths("http://x/y\n", false);
    EXPECT_STREQ(str_list_field(paths, 0), "http://x/y");
    mem_free(paths);
}

TEST(Str, Patterns)
{
    // The pattern must cover the whole text, so "a?" does not match "abc". "?" stands for one
    // character, not one byte, and takes all three bytes of U+3042; "*" may also stand for
    // nothing, as at the end of "a*d*".
    struct Case {
        const char *text, *pattern;
        bool ignore_case, match;
    } cases[] = {
        {"book.txt", "*.txt", false, true},
        {"book.TXT", "*.txt", false, false},
        {"book.TXT", "*.txt", true, true},
        {"a\xE3\x81\x82"
         "c",
         "a?c", false, true},
        {"abc", "a?", false, false},
        {"aXbXc", "a*b*c", false, true},
        {"abc", "*", false, true},
        {"", "*", false, true},
        {"abcd", "a*d*", false, true},
        {"ab", "a*c", false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(str_match(c.text, c.pattern, c.ignore_case), c.match) << c.text << " " << c.pattern;
    // The literal's own terminator follows the written one, and the resulting empty string closes
    // the pattern list. The result is the index of the first matching pattern, or -1.
    EXPECT_EQ(str_match_any("x.zip", "*.txt\0*.zip\0", false), 1);
    EXPECT_EQ(str_match_any("x.png", "*.txt\0*.zip\0", false), -1);
}

TEST(Str, Arrays)
{
    Str a[3] = {};
    auto set3 = [&](const char *x, const char *y, const char *z) {
        str_set(&a[0], x);
        str_set(&a[1], y);
        str_set(&a[2], z);
    };
    auto check = [&](const char *x, const char *y, const char *z) {
        EXPECT_TRUE(str_equals(&a[0], x));
        EXPECT_TRUE(str_equals(&a[1], y));
        EXPECT_TRUE(str_equals(&a[2], z));
    };
    set3("a", "b", "c");
    str_array_move_to_front(a, 3, "b");
    check("b", "a", "c");
    set3("a", "b", "c");
    // "d" is not in the array, so it is inserted, and the last entry "c" drops out because the
    // size is fixed. An entry already present, such as "b" above, changes place and nothing is
    // lost.
    str_array_move_to_front(a, 3, "d");
    check("d", "a", "b");
    set3("a", "b", "c");
    str_array_insert_front(a, 3, -1, "n");
    check("n", "a", "b");
    // Removing the first entry moves the others up and leaves the last slot empty.
    str_array_delete(a, 0, 2);
    check("a", "b", "");
    Str b[3] = {};
    str_array_copy(b, a, 3);
    EXPECT_TRUE(str_equals(&b[1], "b"));
    // Both arrays are freed, which relies on str_array_copy having given b buffers of its own.
    str_array_free(a, 3);
    str_array_free(b, 3);
    str_array_zero(a, 3);
    EXPECT_EQ(a[0].buf, nullptr);
}

TEST(StrOptions, ParseAndGet)
{
    StrOptions o {};
    // The escaped comma belongs to the first value, so the text holds six options and not seven.
    // Their names are later looked up in a different case.
    ASSERT_TRUE(str_options_parse(&o, "Name=Noto\\, Serif,size=12,color=0x1F,flag,scale=1.5,Empty=", ',', '='));
    EXPECT_EQ(o.list.count, 6);
    StrHolder t;
    EXPECT_TRUE(str_options_get_text(&o, "name", t.get()));
    EXPECT_TRUE(str_equals(t.get(), "Noto, Serif"));
    int v = 0;
    EXPECT_TRUE(str_options_get_int(&o, "SIZE", &v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(str_options_get_int(&o, "color", &v));
    EXPECT_EQ(v, 0x1F);
    EXPECT_TRUE(str_options_get_int_clamped(&o, "size", &v, 0, 10));
    EXPECT_EQ(v, 10);
    // An option without "=" can be found by name but has no number to return. "Empty=" does have a
    // value, an empty one, so reading its text succeeds.
    EXPECT_FALSE(str_options_get_int(&o, "flag", &v));
    EXPECT_FALSE(str_options_get_int(&o, "missing", &v));
    EXPECT_NE(str_options_find(&o, "flag"), nullptr);
    double d = 0;
    EXPECT_TRUE(str_options_get_real(&o, "scale", &d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_TRUE(str_options_get_text(&o, "empty", t.get()));
    EXPECT_TRUE(str_is_empty(t.get()));
    // The hash lowers each letter, multiplies the running value by 37 and adds the byte: 97 * 37 +
    // 98 = 3687.
    EXPECT_EQ(str_option_hash("Ab"), static_cast<uint32_t>('a' * 37 + 'b'));
    str_options_free(&o);
    EXPECT_EQ(o.list.count, 0);
}
