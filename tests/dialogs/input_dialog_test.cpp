// The text and number input dialogs driven by keyboard and pointer: the
// empty-text refusal, the starting text or value, the range of the number
// field, and Cancel, Escape and the close button leaving the caller's value.
#include <gtest/gtest.h>

#include "tests/dialogs/dialog_driver.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/input_dialog.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"

namespace {

// Runs the text and number dialogs against scripted input and compares the caller's variable
// before and after. Each test queues its steps first, since input_text and input_number return
// only when the dialog has ended. Both dialogs give their edit field this id, so field_is() serves
// them alike, as a check of the text and as a wait for earlier keys to arrive. The number tests
// share one body that builds its steps from a table row.
constexpr int FIELD = 100;

LineEdit *field_of(Window *d) { return widget_as<LineEdit>(widget_find_by_id(d, FIELD)); }

DialogStep field_is(std::string text)
{
    // The text is captured by value because the step outlives this call. A missing field counts as
    // a mismatch, so the step can be tried before the dialog is up.
    return [text](Window *d) {
        LineEdit *e = field_of(d);
        return e && line_edit_text(e) == text;
    };
}

// Owns the Str that a dialog changes in place; text() gives a copy for comparing.
struct StrHolder {
    Str s {};
    explicit StrHolder(const char *t) { str_set(&s, t); }
    ~StrHolder() { str_free(&s); }
    std::string text() const { return s.c_str(); }
};

using InputTextTest = DialogTest;
using InputNumberTest = DialogTest;

// The field starts empty although the caller's text is not, as INPUT_START_WITH_IT is absent.
// Return is tried twice, on the untouched field and on one emptied by BackSpace.
TEST_F(InputTextTest, EmptyTextIsRefusedWhenAskedAndCancelKeepsTheText)
{
    StrHolder text("元の名前");
    // Return on the empty field must not end the dialog: the typing after it
    // still reaches the field, and only Escape ends it.
    script({field_is(""), driver_.key(XK_Return), driver_.type("x"), field_is("x"), driver_.key(XK_BackSpace),
            field_is(""), driver_.key(XK_Return), driver_.key(XK_Escape)});
    EXPECT_FALSE(input_text(owner_, "スタイルの追加", "スタイル名", INPUT_NOT_EMPTY, &text.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(text.text(), "元の名前");
}

TEST_F(InputTextTest, EmptyTextIsAcceptedWithoutTheFlag)
{
    StrHolder text("前のコメント");
    script({field_is("前のコメント"), driver_.key(XK_a, {XK_Control_L}), driver_.key(XK_BackSpace), field_is(""),
            driver_.key(XK_Return)});
    EXPECT_TRUE(input_text(owner_, "コメント編集", nullptr, INPUT_START_WITH_IT, &text.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(text.text(), "");
}

TEST_F(InputTextTest, StartsWithTheTextAndOkTakesTheEdit)
{
    StrHolder text("古い名前");
    std::string label;
    script({field_is("古い名前"),
            [&](Window *d) {
                // Walks the dialog's widgets in tree order and keeps the text of the last label
                // met. The step returns true at once, as it gathers and does not wait.
                for (Widget *c = d; c; c = widget_next_in(c, d))
                    if (Label *l = widget_as<Label>(c))
                        label = l->text.text;
                return true;
            },
            driver_.key(XK_End), driver_.type("2"), field_is("古い名前2"), driver_.click(1)});
    EXPECT_TRUE(input_text(owner_, "名前の変更", "スタイル名", INPUT_NOT_EMPTY | INPUT_START_WITH_IT, &text.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(text.text(), "古い名前2");
    EXPECT_EQ(label, "スタイル名");
}

TEST_F(InputTextTest, WithoutTheStartFlagTheFieldStartsEmpty)
{
    StrHolder text("keep");
    script({field_is(""), driver_.type("abc"), field_is("abc"), driver_.click(2)});
    EXPECT_FALSE(input_text(owner_, "t", nullptr, 0, &text.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(text.text(), "keep");
}

TEST_F(InputTextTest, TheCloseButtonCancels)
{
    StrHolder text("keep");
    script({field_is(""), driver_.type("abc"), field_is("abc"), driver_.close()});
    EXPECT_FALSE(input_text(owner_, "t", nullptr, 0, &text.s));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(text.text(), "keep");
}

// One run of the number dialog: start is what the caller's variable holds before the call, and
// result what it must hold afterwards, also when the dialog is cancelled.
struct NumberCase {
    const char *name;
    uint32_t flags;
    int minimum, maximum, start;
    const char *shown; // the field's first text
    const char *typed; // replaces it (none: left as it is)
    KeySym end;        // Return or Escape
    bool ok;
    int result;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes.
void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

class InputNumberRun : public DialogTest, public testing::WithParamInterface<NumberCase> { };

TEST_P(InputNumberRun, EndsWithTheNumber)
{
    const NumberCase &c = GetParam();
    int value = c.start;
    std::vector<DialogStep> steps {field_is(c.shown)};
    // Ctrl+A selects the shown text so that typing replaces it: "1" and then "120" must give
    // "120", not "1120" or "1201".
    if (c.typed)
        steps.insert(steps.end(), {driver_.key(XK_a, {XK_Control_L}), driver_.type(c.typed), field_is(c.typed)});
    steps.push_back(driver_.key(c.end));
    script(steps);
    EXPECT_EQ(input_number(owner_, "ページ番号", "ページ番号 (1-300)", c.flags, c.minimum, c.maximum, &value), c.ok);
    EXPECT_TRUE(script_done());
    EXPECT_EQ(value, c.result);
}

// Without INPUT_START_WITH_IT the field shows the minimum, 1, and not the caller's 42. The field
// accepts "9999" as typed; the limit of 300 is applied when Return ends the dialog. A starting
// value is limited earlier, so 500 is already shown as "300".
const NumberCase NUMBER_CASES[] = {
    {"StartsAtTheMinimum", 0, 1, 300, 42, "1", nullptr, XK_Return, true, 1},
    {"StartsWithTheValue", INPUT_START_WITH_IT, 1, 300, 42, "42", nullptr, XK_Return, true, 42},
    {"TypedNumber", 0, 1, 300, 42, "1", "120", XK_Return, true, 120},
    {"AboveTheRangeIsTheMaximum", 0, 1, 300, 42, "1", "9999", XK_Return, true, 300},
    {"BelowTheRangeIsTheMinimum", 0, 1, 300, 42, "1", "0", XK_Return, true, 1},
    {"NotANumberIsTheMinimum", 0, 1, 2147483647, 42, "1", "x", XK_Return, true, 1},
    {"EscapeKeepsTheValue", INPUT_START_WITH_IT, 1, 300, 42, "42", "7", XK_Escape, false, 42},
    {"StartValueOutOfRangeIsClamped", INPUT_START_WITH_IT, 1, 300, 500, "300", nullptr, XK_Return, true, 300},
};

INSTANTIATE_TEST_SUITE_P(Cases, InputNumberRun, testing::ValuesIn(NUMBER_CASES),
                         [](const testing::TestParamInfo<NumberCase> &i) { return std::string(i.param.name); });

} // namespace
