// The text being composed, when the input method leaves showing it to the
// program: a small borderless window at the focused widget's input spot
// (just below the widget when it names none), the text in runs of its
// feedback, reversed runs in the selection colours, underlined runs with a
// line under them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/backend/app.h"
#include "toolkit/backend/window_image.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/charset.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/theme_colors.h"

namespace {

// The preedit window: a toolkit window record outside the widget tree (it
// takes no input) around a borderless X window, and the composed text.
struct Preedit {
    Window win {};
    WindowBackend backend {};
    // Borrowed, never freed here; xime_preedit_forget_window ends the preedit when this window's
    // context is destroyed.
    Window *client = nullptr;
    std::u32string text;
    // One entry for each character of text; xime_preedit_draw edits both at the same positions.
    std::vector<XIMFeedback> feedback;
    bool shown = false;
};

// At most one text is composed at a time; null between compositions.
Preedit *g_preedit = nullptr;

Widget *focus_of(Window *client) { return client->focusWidget ? client->focusWidget : client; }

Font *font_of(const Widget *w)
{
    for (; w; w = w->parent)
        if (w->font)
            return w->font;
    return app_get_default_font();
}

// The call's text as UTF-32, at most length characters; false when it
// cannot be converted.
bool text_of(const XIMText *t, std::u32string *out)
{
    // A null or zero-length text succeeds as an empty insertion, so the caller then only deletes
    // the replaced range.
    out->clear();
    if (!t || !t->length)
        return true;
    int64_t count = 0;
    uint32_t *u32 = nullptr;
    if (t->encoding_is_wchar) {
        if (!t->string.wide_char)
            return true;
        u32 = conv_wide_to_utf32(t->string.wide_char, -1, &count);
    } else {
        if (!t->string.multi_byte)
            return true;
        u32 = conv_locale_to_utf32(t->string.multi_byte, -1, &count);
    }
    if (!u32)
        return false;
    // Cutting to length also keeps the caller's copy of the feedback array, which has length
    // entries, within its bounds.
    out->assign(reinterpret_cast<const char32_t *>(u32), static_cast<size_t>(std::min<int64_t>(count, t->length)));
    free(u32);
    return true;
}

void hide(Preedit *p)
{
    // Only unmaps: window, image and text stay, so a later draw can map it again.
    if (p->shown)
        XUnmapWindow(g_xb->display, p->backend.xwin);
    p->shown = false;
}

// Root position of the widget's input spot: the widget's own answer, or
// its lower left corner.
void spot_of(Window *client, Widget *w, int *x, int *y)
{
    int sx = 0, sy = w->height;
    if (w->onImeSpot)
        w->onImeSpot(w, &sx, &sy);
    // The spot is relative to the widget, absX and absY to the client window, whose own origin is
    // therefore 0. A widget at 10,40 with height 20 and no onImeSpot gives 10,60 before the
    // translation to root coordinates.
    int wx = w == client ? 0 : w->absX, wy = w == client ? 0 : w->absY;
    XWin child;
    XTranslateCoordinates(g_xb->display, client->backend->xwin, g_xb->root, wx + sx, wy + sy, x, y, &child);
}

void draw(Preedit *p)
{
    Font *f = p->win.font;
    if (!f || p->text.empty()) {
        hide(p);
        return;
    }
    const auto *chars = reinterpret_cast<const uint32_t *>(p->text.data());
    int n = static_cast<int>(p->text.size());
    // X refuses a window of zero width, which characters without an advance could give.
    int width = std::max(1, font_text_width_u32(f, chars, n));
    // The extra row at the bottom holds the underline: a line height of 15 gives height 16 and the
    // line at row 15.
    int height = font_get_line_height(f) + 1;
    PixBuf *pb = p->win.image;
    if (!pb)
        pb = p->win.image = window_image_new(width, height);
    else if (!pixbuf_resize(pb, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 1))
        pb = nullptr;
    // After a failed resize the old image stays in win.image and is freed by xime_preedit_done.
    if (!pb) {
        hide(p);
        return;
    }
    pixbuf_fill_box(pb, 0, 0, width, height, theme_pixel(THEME_FACE_DARK));
    int x = 0;
    // Each pass draws one run of equal feedback. With feedback 1, 1, 2 the first run covers
    // characters 0 and 1, the second character 2; characters without an entry count as 0.
    for (int i = 0; i < n;) {
        XIMFeedback fb = i < static_cast<int>(p->feedback.size()) ? p->feedback[i] : 0;
        int j = i + 1;
        while (j < n && (j < static_cast<int>(p->feedback.size()) ? p->feedback[j] : 0) == fb)
            j++;
        int w = font_text_width_u32(f, chars + i, j - i);
        uint32_t colour = theme_rgb(THEME_TEXT);
        // Reverse wins over underline when a run has both.
        if (fb & XIMReverse) {
            pixbuf_fill_box(pb, x, 0, w, height, theme_pixel(THEME_FACE_SELECT));
            colour = theme_rgb(THEME_TEXT_SELECT);
        } else if (fb & XIMUnderline)
            pixbuf_hline(pb, x, height - 1, w, theme_pixel(THEME_TEXT));
        pixbuf_draw_text_u32(f, pb, x, 0, chars + i, j - i, colour);
        x += w;
        i = j;
    }
    int rx = 0, ry = 0;
    // Asked anew on each draw, as the spot may move while text is composed; the font stays the one
    // chosen at the start.
    spot_of(p->client, focus_of(p->client), &rx, &ry);
    Display *d = g_xb->display;
    XMoveResizeWindow(d, p->backend.xwin, rx, ry, static_cast<unsigned>(width), static_cast<unsigned>(height));
    p->win.winWidth = width;
    p->win.winHeight = height;
    // Mapped after the move, so it does not flash at its old place, and before image_put, as
    // drawing to an unmapped window is lost.
    if (!p->shown) {
        XMapRaised(d, p->backend.xwin);
        p->shown = true;
    }
    g_app->ops.image_put(&p->win, 0, 0, width, height);
    XFlush(d);
}

} // namespace

void xime_preedit_start(Window *client)
{
    // Comes before the client check, so even a start that is turned down ends the previous
    // composition.
    xime_preedit_done();
    XBackend *xb = g_xb;
    if (!client || !client->backend || !client->backend->xwin)
        return;
    auto *p = new Preedit();
    XSetWindowAttributes a {};
    // Keeps the window manager from framing, placing or focusing the window.
    a.override_redirect = True;
    a.event_mask = ExposureMask;
    p->backend.xwin = XCreateWindow(xb->display, xb->root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWOverrideRedirect | CWEventMask, &a);
    // Points into the same heap record, so a Preedit must not be copied or moved.
    p->win.backend = &p->backend;
    p->win.typeFlags = WIDGET_TYPE_WINDOW | WIDGET_TYPE_POPUP;
    p->win.font = font_of(focus_of(client));
    p->client = client;
    g_preedit = p;
    xb->preedit = &p->win;
}

// Does nothing without a preedit, so the teardown and error paths can call it freely.
void xime_preedit_done()
{
    Preedit *p = g_preedit;
    if (!p)
        return;
    g_preedit = nullptr;
    g_xb->preedit = nullptr;
    if (p->win.image)
        pixbuf_free(p->win.image);
    XDestroyWindow(g_xb->display, p->backend.xwin);
    XFlush(g_xb->display);
    delete p;
}

void xime_preedit_draw(Window *client, const XIMPreeditDrawCallbackStruct *call)
{
    Preedit *p = g_preedit;
    if (!p || !call || p->client != client)
        return;
    std::u32string text;
    if (!text_of(call->text, &text)) {
        hide(p);
        return;
    }
    // The call replaces chg_length characters from chg_first.
    size_t size = p->text.size();
    // Both values are clamped to the stored text. Replacing 2 characters from 1 in "abcd" with "X"
    // gives "aXd"; a first of 9 appends at 4 and removes nothing.
    size_t first = std::min<size_t>(static_cast<size_t>(std::max(0, call->chg_first)), size);
    size_t count = std::min<size_t>(static_cast<size_t>(std::max(0, call->chg_length)), size - first);
    p->text.replace(first, count, text);
    p->feedback.resize(size, 0);
    // Stays zero, which is plain text, when the call brings no feedback.
    std::vector<XIMFeedback> fb(text.size(), 0);
    if (call->text && call->text->feedback)
        std::copy(call->text->feedback, call->text->feedback + text.size(), fb.begin());
    p->feedback.erase(p->feedback.begin() + static_cast<long>(first),
                      p->feedback.begin() + static_cast<long>(first + count));
    p->feedback.insert(p->feedback.begin() + static_cast<long>(first), fb.begin(), fb.end());
    draw(p);
}

void xime_preedit_forget_window(Window *client)
{
    if (g_preedit && g_preedit->client == client)
        xime_preedit_done();
}
