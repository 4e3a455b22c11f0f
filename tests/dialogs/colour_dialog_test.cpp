// The colour dialog: HSV arithmetic, the rows kept in step when a field is
// typed into, a slider moved by key or the picker dragged, and Cancel,
// Escape and the close button leaving the caller's colour.
#include <gtest/gtest.h>

#include "tests/dialogs/dialog_driver.h"
#include "toolkit/dialogs/colour_dialog.h"
#include "toolkit/dialogs/colour_hsv.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/hsv_picker.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/slider.h"

namespace {

// One colour as 0xRRGGBB and the whole-number HSV wanted for it: hue in degrees, saturation and
// value in percent.
struct HsvCase {
    uint32_t rgb;
    ColourHsv hsv;
};

TEST(ColourHsv, FromRgb)
{
    // The last case by hand: 0x3366cc is 51, 102, 204, so value is 204/255 = 80, saturation
    // (204-51)/204 = 75 and hue 240 + 60*(51-102)/153 = 220.
    const HsvCase
        cases[] =
            {
                {0xff0000, {0, 100, 100}}, {0x00ff00, {120, 100, 100}}, {0x0000ff, {240, 100, 100}},
                {0x000000, {0, 0, 0}},     {0xffffff, {0, 0, 100}},     {0xff8000, {30, 100, 100}},
                {0xff0001, {0, 100, 100}}, // just under a full turn rounds to 0, never 360
                {0x3366cc, {220, 75, 80}},
            };
    for (const HsvCase &c : cases) {
        const ColourHsv got = colour_hsv_from_rgb(c.rgb);
        EXPECT_EQ(got.h, c.hsv.h) << std::hex << c.rgb;
        EXPECT_EQ(got.s, c.hsv.s) << std::hex << c.rgb;
        EXPECT_EQ(got.v, c.hsv.v) << std::hex << c.rgb;
    }
}

TEST(ColourHsv, ToRgb)
{
    EXPECT_EQ(colour_hsv_to_rgb({0, 100, 100}), 0xff0000u);
    EXPECT_EQ(colour_hsv_to_rgb({120, 100, 100}), 0x00ff00u);
    EXPECT_EQ(colour_hsv_to_rgb({300, 100, 100}), 0xff00ffu);
    EXPECT_EQ(colour_hsv_to_rgb({200, 0, 50}), 0x808080u); // 127.5 rounds up
    // One degree short of a full turn leaves a trace of blue: 255 * 1/60 = 4.25, which rounds to
    // 4.
    EXPECT_EQ(colour_hsv_to_rgb({359, 100, 100}), 0xff0004u);
    // Out-of-range values are held to the ranges.
    EXPECT_EQ(colour_hsv_to_rgb({-5, 200, 300}), 0xff0000u);
}

// Row ids run on from the base id, rows 0 to 5 being H, S, V, R, G, B. rows_are takes a null from
// here as "not there yet".
LineEdit *field(Window *d, int row) { return widget_as<LineEdit>(widget_find_by_id(d, COLOUR_DIALOG_FIELD + row)); }
Slider *slider(Window *d, int row) { return widget_as<Slider>(widget_find_by_id(d, COLOUR_DIALOG_SLIDER + row)); }

// The six fields read H, S, V, R, G, B and the sliders agree with them.
DialogStep rows_are(std::vector<int> want)
{
    // want is copied into the step, which runs long after this call has returned. It must hold six
    // values, as the indexing is unchecked.
    return [want](Window *d) {
        for (int row = 0; row < 6; row++) {
            LineEdit *f = field(d, row);
            Slider *s = slider(d, row);
            // A mismatch only returns false, so the driver asks again on its next tick. Rows that
            // never agree show up as a stalled script, not as a failed comparison here.
            if (!f || !s || line_edit_text(f) != std::to_string(want[row]) || slider_get_pos(s) != want[row])
                return false;
        }
        return true;
    };
}

class ColourDialogTest : public DialogTest {
protected:
    // Selects a field's text by click and Ctrl+A and types over it.
    std::vector<DialogStep> retype(int row, std::string text)
    {
        // Three separate steps, so click, selection and typing go out on different ticks. Without
        // the selection the new digits would be added to the old text. The steps point at driver_
        // and must not outlive the fixture.
        return {driver_.click(COLOUR_DIALOG_FIELD + row), driver_.key(XK_a, {XK_Control_L}), driver_.type(text)};
    }
};

TEST_F(ColourDialogTest, StartShowsTheColourAndEscapeKeepsIt)
{
    uint32_t colour = 0xff0000;
    script({rows_are({0, 100, 100, 255, 0, 0}), driver_.key(XK_Escape)});
    EXPECT_FALSE(colour_dialog_run(owner_, &colour));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(colour, 0xff0000u);
}

TEST_F(ColourDialogTest, TypingGreenMovesItsSliderAndTheHsvRows)
{
    uint32_t colour = 0xff0000;
    std::vector<DialogStep> steps {rows_are({0, 100, 100, 255, 0, 0})};
    for (DialogStep &s : retype(4, "128"))
        steps.push_back(s);
    // Red 255 with green 128 has hue 60 * 128/255 = 30.1, shown as 30. Saturation and value stay
    // at 100 because blue is still 0.
    steps.push_back(rows_are({30, 100, 100, 255, 128, 0}));
    steps.push_back([](Window *d) {
        auto *picker = widget_as<HsvPicker>(widget_find_by_id(d, COLOUR_DIALOG_PICKER));
        // The picker has to follow a typed RGB value too, and it holds the same whole degree as
        // the hue row.
        return picker && picker->hue == 30;
    });
    steps.push_back(driver_.key(XK_Return));
    script(steps);
    EXPECT_TRUE(colour_dialog_run(owner_, &colour));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(colour, 0xff8000u);
}

TEST_F(ColourDialogTest, SaturationZeroGivesGreyOfTheValue)
{
    uint32_t colour = 0x3366cc;
    std::vector<DialogStep> steps {rows_are({220, 75, 80, 0x33, 0x66, 0xcc})};
    for (DialogStep &s : retype(1, "0"))
        steps.push_back(s);
    // At saturation 0 the channels all equal the value: 80% of 255 is 204, or 0xcc. The hue row
    // keeps 220, although working it out again from a grey would give 0.
    steps.push_back(rows_are({220, 0, 80, 204, 204, 204}));
    steps.push_back(driver_.click(1));
    script(steps);
    EXPECT_TRUE(colour_dialog_run(owner_, &colour));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(colour, 0xccccccu);
}

TEST_F(ColourDialogTest, SliderKeyMovesItsField)
{
    uint32_t colour = 0x000000;
    // The click is there to focus the blue slider. Wherever it leaves the slider, End then takes
    // it to 255, so the result does not depend on the click position.
    script({rows_are({0, 0, 0, 0, 0, 0}), driver_.click(COLOUR_DIALOG_SLIDER + 5), driver_.key(XK_End),
            [](Window *d) { return line_edit_text(field(d, 5)) == "255"; }, rows_are({240, 100, 100, 0, 0, 255}),
            driver_.key(XK_Return)});
    EXPECT_TRUE(colour_dialog_run(owner_, &colour));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(colour, 0x0000ffu);
}

TEST_F(ColourDialogTest, DraggingInThePickerSetsEveryRow)
{
    uint32_t colour = 0xff0000;
    uint32_t picked = 0;
    script({rows_are({0, 100, 100, 255, 0, 0}),
            [&](Window *d) {
                Widget *p = widget_find_by_id(d, COLOUR_DIALOG_PICKER);
                XWin child;
                int rx = 0, ry = 0;
                // XTest moves the pointer in root window coordinates, so the picker's place in the
                // dialog is translated first.
                XTranslateCoordinates(x_->d, d->backend->xwin, DefaultRootWindow(x_->d), p->absX, p->absY, &rx, &ry,
                                      &child);
                // Press near the top right of the square, drag to its middle.
                XTestFakeMotionEvent(x_->d, -1, rx + 110, ry + 5, CurrentTime);
                XTestFakeButtonEvent(x_->d, 1, True, CurrentTime);
                XTestFakeMotionEvent(x_->d, -1, rx + 80, ry + 30, CurrentTime);
                XTestFakeMotionEvent(x_->d, -1, rx + 60, ry + 60, CurrentTime);
                XTestFakeButtonEvent(x_->d, 1, False, CurrentTime);
                // Sends the queued events now. The step does not wait for their effect; the next
                // one does.
                XFlush(x_->d);
                return true;
            },
            [&](Window *d) {
                auto *p = widget_as<HsvPicker>(widget_find_by_id(d, COLOUR_DIALOG_PICKER));
                // The drag is over only when the mark is at the release point and the button is
                // up. Reading the colour earlier could catch a halfway value.
                if (p->markX != 60 || p->markY != 60 || p->pressState)
                    return false;
                picked = p->colour;
                double h = 0, s = 0, v = 0;
                hsv_picker_get_hsv(p, &h, &s, &v);
                // The wanted rows come from the picker's own state, with percentages rounded by
                // adding 0.5. Hue stays 0 since the drag moves inside the square of the red start
                // colour. The check is built and run at once on this tick.
                return rows_are({0, int(s * 100 + 0.5), int(v * 100 + 0.5), int(picked >> 16),
                                 int((picked >> 8) & 0xff), int(picked & 0xff)})(d);
            },
            driver_.key(XK_Return)});
    EXPECT_TRUE(colour_dialog_run(owner_, &colour));
    EXPECT_TRUE(script_done());
    EXPECT_EQ(colour, picked);
    // Guards against a drag that did nothing, which would satisfy the comparison above with the
    // start colour.
    EXPECT_NE(colour, 0xff0000u);
}

TEST_F(ColourDialogTest, CancelAndCloseKeepTheColour)
{
    for (bool byClose : {false, true}) {
        uint32_t colour = 0x123456;
        std::vector<DialogStep> steps = retype(3, "0");
        // Waits until the edit is really in the field (it starts as 18, from 0x12), so that there
        // is a change for Cancel or close to discard.
        steps.push_back([](Window *d) { return line_edit_text(field(d, 3)) == "0"; });
        steps.push_back(byClose ? driver_.close() : driver_.click(2));
        script(steps);
        EXPECT_FALSE(colour_dialog_run(owner_, &colour));
        EXPECT_TRUE(script_done());
        EXPECT_EQ(colour, 0x123456u);
    }
}

TEST_F(ColourDialogTest, TheColourButtonRunsTheDialog)
{
    colour_dialog_install();
    window_init_layout(owner_);
    ColourButton *b = colour_button_new(owner_, 7, 0, 0, COLOUR_BUTTON_DIALOG, 0x00ff00);
    window_show_initial(owner_);
    // click_at needs the button's final position and size, which exist only after layout and
    // mapping.
    ASSERT_TRUE(run_until(owner_, [&] { return (owner_->winState & WINDOW_MAPPED) && b->width > 0; }));
    std::vector<DialogStep> steps = retype(3, "255");
    steps.push_back(rows_are({60, 100, 100, 255, 255, 0}));
    steps.push_back(driver_.key(XK_Return));
    // Set before the click, because the dialog runs inside the run_until below and the driver's
    // timer starts on the steps there.
    script(steps);
    driver_.click_at(owner_, b, b->width / 2, b->height / 2);
    ASSERT_TRUE(run_until(
        owner_, [&] { return colour_button_get(b) == 0xffff00u; }, 20000));
    EXPECT_TRUE(script_done());
}

} // namespace
