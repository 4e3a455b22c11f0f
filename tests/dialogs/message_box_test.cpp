// The message box on a test X server: button order and labels, the default
// button's focus, access keys, Return, Escape and the check box; the label
// it shows its text with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/tr_builtin.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/label.h"

namespace {

// Tests the message box from inside its own modal loop. message_box() blocks, so a hidden widget
// on the owner window gets timer events, and driver_event() uses each tick to do one small piece
// of work: focus the dialog, record its buttons and text, then play the next step through a second
// X client. Driver carries the steps in and the findings out, and the test compares these with the
// table row after the call returns. The last two tests need no dialog and check labels and size
// hints directly.
struct Step {
    enum Kind { KEY, CLICK_CHECK } kind;
    KeySym key;
};

// Shared by the test body and the timer callback through userPtr, so it must outlive the widget's
// timer. next is the index of the step to send.
struct Driver {
    XClient *x = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    bool focused = false;
    std::vector<int> buttonOrder; // ids left to right
    // -1 stands for no focused widget.
    int focusId = -1;
    std::string text;
};

// Null unless the innermost loop is a modal one whose window is mapped, so no input goes out
// before the dialog is on screen or after it has ended.
Window *running_dialog()
{
    LoopFrame *f = g_app->currentLoop;
    if (!f || f->kind != LOOP_MODAL)
        return nullptr;
    auto *d = static_cast<Window *>(f->widget);
    return (d->winState & WINDOW_MAPPED) ? d : nullptr;
}

void look_at(Driver *dr, Window *d)
{
    std::vector<Button *> buttons;
    for (Widget *c = d; c; c = widget_next_in(c, d)) {
        // The check box is not caught by this cast: the cases with MB_CHECK expect only the push
        // buttons in the order.
        if (Button *b = widget_as<Button>(c))
            buttons.push_back(b);
        if (Label *l = widget_as<Label>(c))
            dr->text = l->text.text;
    }
    // Tree order need not be the order on screen, so the buttons are sorted by their x position
    // before their ids are taken.
    std::sort(buttons.begin(), buttons.end(), [](Button *a, Button *b) { return a->absX < b->absX; });
    for (Button *b : buttons)
        dr->buttonOrder.push_back(b->id);
    dr->focusId = d->focusWidget ? d->focusWidget->id : -1;
}

void click_check(Driver *dr, Window *d)
{
    for (Widget *c = d; c; c = widget_next_in(c, d))
        if (widget_as<CheckButton>(c)) {
            XWin child;
            int rx = 0, ry = 0;
            // Fake pointer motion takes screen coordinates, so the point is translated from the
            // dialog to the root window. It lies 6 pixels in from the left edge, at half the
            // widget's height.
            XTranslateCoordinates(dr->x->d, d->backend->xwin, DefaultRootWindow(dr->x->d), c->absX + 6,
                                  c->absY + c->height / 2, &rx, &ry, &child);
            XTestFakeMotionEvent(dr->x->d, -1, rx, ry, CurrentTime);
            XTestFakeButtonEvent(dr->x->d, 1, True, CurrentTime);
            XTestFakeButtonEvent(dr->x->d, 1, False, CurrentTime);
            // Xlib buffers requests; without the flush the click could stay in the client until
            // some later call.
            XFlush(dr->x->d);
        }
}

int driver_event(Widget *w, Event *ev)
{
    if (ev->type != EVENT_TIMER)
        return 0;
    auto *dr = static_cast<Driver *>(w->userPtr);
    Window *d = running_dialog();
    if (!d)
        return 1;
    if (!dr->focused) {
        // Fake keys go to the window with the input focus, so the dialog is given it once. XSync
        // waits until the server has handled the request, and the return leaves the dialog a tick
        // to take in the focus event.
        XSetInputFocus(dr->x->d, d->backend->xwin, RevertToParent, CurrentTime);
        XSync(dr->x->d, False);
        dr->focused = true;
        return 1;
    }
    // Done before the first step goes out, so focusId is the widget that had the focus at the
    // start and not one reached by a key.
    if (dr->next == 0 && dr->buttonOrder.empty())
        look_at(dr, d);
    if (dr->next < dr->steps.size()) {
        // One step per tick lets the dialog handle each input before the next. next moves on
        // before the input is sent, so no step is played twice.
        const Step &s = dr->steps[dr->next++];
        if (s.kind == Step::KEY)
            dr->x->tap(s.key);
        else
            click_check(dr, d);
    }
    return 1;
}

struct BoxCase {
    const char *name;
    uint32_t buttons, defaultButton;
    std::vector<Step> steps;
    uint32_t result;
    std::vector<int> order;
};

void PrintTo(const BoxCase &c, std::ostream *os) { *os << c.name; }

class MessageBoxRun : public testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override
    {
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display());
        ASSERT_TRUE(session_->ok());
        // The access keys and the labels come from the translation, so it is loaded before a box
        // is built.
        app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, nullptr, nullptr);
        x_ = std::make_unique<XClient>(xvfb_shared(false).display());
    }
    void TearDown() override
    {
        x_.reset();
        session_.reset();
    }
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<XClient> x_;
};

TEST_P(MessageBoxRun, EndsWithTheButtonsId)
{
    const BoxCase &c = GetParam();
    Window *owner = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(owner, nullptr);
    Driver dr;
    dr.x = x_.get();
    dr.steps = c.steps;
    Widget *w = widget_new(owner, sizeof(Widget));
    // Hidden, as the widget is there just to receive the timer.
    w->stateFlags &= ~WIDGET_STATE_VISIBLE;
    w->userPtr = &dr;
    w->onEvent = driver_event;
    timer_add(w, 1, 60, nullptr);
    const uint32_t result = message_box(owner, "question", "一行目\n二行目", c.buttons, c.defaultButton);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dr.buttonOrder, c.order);
    // The button ids are the MB_ bits themselves, so the focus can be compared with the default
    // button.
    EXPECT_EQ(dr.focusId, static_cast<int>(c.defaultButton));
    EXPECT_EQ(dr.text, "一行目\n二行目");
    // Destroyed while dr is still in scope, since the widget's userPtr points to it.
    widget_destroy(owner);
}

// XK_o would press OK, but in a Yes/No box it must be ignored, so the following Y decides. Escape
// gives 0 even when Cancel is shown and is the default. A ticked box adds its bit to the button's:
// MB_OK | MB_CHECK. 0x7F asks for all seven buttons at once, and the expected order is the fixed
// one from left to right.
const BoxCase BOX_CASES[] = {
    {"NoByItsKey", MB_YES | MB_NO, MB_YES, {{Step::KEY, XK_n}}, MB_NO, {MB_YES, MB_NO}},
    {"UnshownLetterDoesNothing",
     MB_YES | MB_NO,
     MB_YES,
     {{Step::KEY, XK_o}, {Step::KEY, XK_Y}},
     MB_YES,
     {MB_YES, MB_NO}},
    {"ReturnPressesTheDefault", MB_OK | MB_CANCEL, MB_OK, {{Step::KEY, XK_Return}}, MB_OK, {MB_OK, MB_CANCEL}},
    {"CancelByItsKey", MB_OK | MB_CANCEL, MB_OK, {{Step::KEY, XK_c}}, MB_CANCEL, {MB_OK, MB_CANCEL}},
    {"EscapeGivesZero", MB_OK | MB_CANCEL, MB_CANCEL, {{Step::KEY, XK_Escape}}, 0, {MB_OK, MB_CANCEL}},
    {"CheckedBoxAddsItsBit",
     MB_OK | MB_CHECK,
     MB_OK,
     {{Step::CLICK_CHECK, 0}, {Step::KEY, XK_o}},
     MB_OK | MB_CHECK,
     {MB_OK}},
    {"UncheckedBox", MB_OK | MB_CANCEL | MB_CHECK, MB_OK, {{Step::KEY, XK_c}}, MB_CANCEL, {MB_OK, MB_CANCEL}},
    {"AllButtonsInOrder",
     0x7F,
     MB_ABORT,
     {{Step::KEY, XK_a}},
     MB_ABORT,
     {MB_SAVE, MB_DONT_SAVE, MB_YES, MB_NO, MB_OK, MB_CANCEL, MB_ABORT}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxRun, testing::ValuesIn(BOX_CASES),
                         [](const testing::TestParamInfo<BoxCase> &i) { return std::string(i.param.name); });

// The letter in parentheses is the access key. 0x80 belongs to no button and gives an empty
// string, not null.
TEST(MessageBoxLabels, TextAndAccessKey)
{
    if (!xvfb_shared(false).ok())
        GTEST_SKIP() << "no Xvfb";
    AppSession s(xvfb_shared(false).display());
    ASSERT_TRUE(s.ok());
    app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, nullptr, nullptr);
    EXPECT_STREQ(message_box_button_label(MB_YES), "はい(Y)");
    EXPECT_STREQ(message_box_button_label(MB_DONT_SAVE), "保存しない(U)");
    EXPECT_STREQ(message_box_button_label(MB_CANCEL), "キャンセル(C)");
    EXPECT_STREQ(message_box_button_label(0x80), "");
}

TEST(LabelWidget, HintFollowsTextAndFrame)
{
    if (!xvfb_shared(false).ok())
        GTEST_SKIP() << "no Xvfb";
    AppSession s(xvfb_shared(false).display());
    ASSERT_TRUE(s.ok());
    Window *win = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    window_init_layout(win);
    Label *one = label_new(win, 0, 0, LABEL_OWN_TEXT, "abc");
    Label *two = label_new(win, 0, 0, LABEL_OWN_TEXT, "abc\nabcdef");
    Label *framed = label_new(win, 0, 0, LABEL_FRAME, "abc");
    // Hints are read only after a recalculation, here and after each change of text.
    app_recalc_hints();
    EXPECT_GT(one->hintWidth, 0);
    EXPECT_GT(two->hintWidth, one->hintWidth);
    EXPECT_GT(two->hintHeight, one->hintHeight);
    // The frame adds 6 to the width and 4 to the height of the same text without one.
    EXPECT_EQ(framed->hintWidth, one->hintWidth + 6);
    EXPECT_EQ(framed->hintHeight, one->hintHeight + 4);
    // Saved now because the texts then change sides: one label grows to two lines, the other
    // shrinks to one, and both hints must follow.
    const int oneLine = one->hintHeight;
    label_set_text(one, "abc\nabcdef");
    app_recalc_hints();
    EXPECT_EQ(one->hintHeight, two->hintHeight);
    label_set_text(two, "x");
    app_recalc_hints();
    EXPECT_EQ(two->hintHeight, oneLine);
    widget_destroy(win);
}

} // namespace
