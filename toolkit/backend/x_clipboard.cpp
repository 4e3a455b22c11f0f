// The CLIPBOARD selection: copying text makes the leader window its owner
// and keeps the text to answer other programs' requests; pasting reads the
// owner's TARGETS and then the text in the best target it offers.
#include <algorithm>
#include <cstring>

#include "toolkit/backend/app.h"
#include "toolkit/backend/selection.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/str.h"

namespace {

// Targets a text is offered in, in order of preference; STRING (Latin-1)
// last, for programs that know no other.
const char *const TEXT_TARGETS[] = {"text/plain;charset=utf-8", "UTF8_STRING", "COMPOUND_TEXT", "STRING"};

// Relies on the flag kept by this program, which changes on a copy, a release or a clear event,
// and does not ask the server.
bool owns_clipboard() { return g_xb->run & XRUN_CLIPBOARD_OWNER; }

// Drops only the local side; the server is not told. shrink_to_fit asks for the memory back, as a
// copied text can be large.
void forget_content()
{
    XBackend *xb = g_xb;
    xb->clipData.clear();
    xb->clipData.shrink_to_fit();
    xb->clipKind = CLIP_KIND_NONE;
    xb->clipTargets.clear();
    xb->run &= static_cast<uint8_t>(~XRUN_CLIPBOARD_OWNER);
}

// A negative length means the text ends at its NUL. Null or too long text is refused before the
// selection is touched, so an earlier copy stays available.
bool clipboard_set_text_op(const char *text, int64_t len)
{
    XBackend *xb = g_xb;
    if (!text)
        return false;
    if (len < 0)
        len = static_cast<int64_t>(strlen(text));
    if (len > CLIPBOARD_MAX_TEXT)
        return false;
    Atom clipboard = xb->atoms[ATOM_CLIPBOARD];
    XSetSelectionOwner(xb->display, clipboard, xb->leader, CurrentTime);
    // XSetSelectionOwner reports no failure, so the owner is read back. If it is not the leader
    // window the old content is dropped too, as it can no longer be offered.
    if (XGetSelectionOwner(xb->display, clipboard) != xb->leader) {
        forget_content();
        return false;
    }
    xb->clipData.assign(text, static_cast<size_t>(len));
    xb->clipKind = CLIP_KIND_TEXT;
    xb->clipTargets.clear();
    for (const char *name : TEXT_TARGETS)
        xb->clipTargets.emplace_back(name, xatom(name));
    xb->run |= XRUN_CLIPBOARD_OWNER;
    return true;
}

void clipboard_release_op()
{
    XBackend *xb = g_xb;
    // Read first, because forget_content clears the flag. Without ownership the server is left
    // alone, so another program's selection is not cleared.
    bool owner = owns_clipboard();
    forget_content();
    if (owner) {
        // Synced, not only flushed: the server has given the selection up
        // before this returns, so no other client asking after that finds us
        // still its owner.
        XSetSelectionOwner(xb->display, xb->atoms[ATOM_CLIPBOARD], None, CurrentTime);
        XSync(xb->display, False);
    }
}

// Append as much of the UTF-8 text as the Str holds.
int append_text(Str *out, const char *text, size_t len)
{
    // Empty text is a success; the test below would take zero bytes for a failure.
    if (len == 0)
        return CLIPBOARD_OK;
    int64_t room = STR_MAX_ALLOC - 1 - (out->len > 0 ? out->len : 0);
    int64_t n = std::min<int64_t>(static_cast<int64_t>(len), room);
    return n > 0 && str_append_n(out, text, n) ? CLIPBOARD_OK : CLIPBOARD_CONVERSION_FAILED;
}

// The first of the text targets that the owner lists, or None.
Atom choose_target(const SelectionData &targets)
{
    if (targets.format != 32)
        return None;
    // Xlib keeps 32-bit property items as longs, which are 8 bytes on 64-bit Linux, so the list
    // cannot be read as 32-bit integers.
    const long *atoms = reinterpret_cast<const long *>(targets.bytes.data());
    // The outer loop follows our order, not the owner's: an owner listing STRING before
    // UTF8_STRING is still asked for UTF8_STRING.
    for (const char *name : TEXT_TARGETS) {
        Atom want = xatom(name);
        for (size_t i = 0; i < targets.count; i++)
            if (static_cast<Atom>(atoms[i]) == want)
                return want;
    }
    return None;
}

// Compound text as UTF-8 through the X library's converters.
bool compound_to_utf8(const SelectionData &data, std::string *out)
{
    XTextProperty prop;
    prop.value = reinterpret_cast<unsigned char *>(const_cast<char *>(data.bytes.data()));
    prop.encoding = data.type;
    prop.format = data.format;
    prop.nitems = data.count;
    char **list = nullptr;
    int count = 0;
    int r = Xutf8TextPropertyToTextList(g_xb->display, &prop, &list, &count);
    // A positive result counts characters that could not be converted and still comes with a list,
    // so only negative values fail.
    if (r < 0 || !list)
        return false;
    for (int i = 0; i < count; i++)
        out->append(list[i]);
    XFreeStringList(list);
    return true;
}

// Asks the owner twice, first for its targets and then for the text in the chosen one. The result
// tells apart no owner, no usable target and a failed transfer or conversion.
int clipboard_get_text_op(Str *out)
{
    XBackend *xb = g_xb;
    // Our own text is taken straight from clipData, without a request to ourselves that this same
    // thread would have to answer.
    if (owns_clipboard())
        return xb->clipKind == CLIP_KIND_TEXT ? append_text(out, xb->clipData.data(), xb->clipData.size())
                                              : CLIPBOARD_NO_TARGET;
    Atom clipboard = xb->atoms[ATOM_CLIPBOARD];
    if (XGetSelectionOwner(xb->display, clipboard) == None)
        return CLIPBOARD_NO_OWNER;
    SelectionData targets;
    if (xselection_fetch(clipboard, xb->atoms[ATOM_TARGETS], CurrentTime, &targets, 64 << 10) != SelectionFetch::OK)
        return CLIPBOARD_NO_TARGET;
    Atom target = choose_target(targets);
    if (target == None)
        return CLIPBOARD_NO_TARGET;
    SelectionData data;
    if (xselection_fetch(clipboard, target, CurrentTime, &data, CLIPBOARD_MAX_TEXT) != SelectionFetch::OK)
        return CLIPBOARD_CONVERSION_FAILED;
    if (data.format != 8)
        return CLIPBOARD_CONVERSION_FAILED;
    // STRING is Latin-1, so its bytes above 127 must be converted before they go into a UTF-8 Str.
    if (target == XA_STRING) {
        int64_t len = 0;
        char *utf8 = conv_convert_names(data.bytes.data(), static_cast<int64_t>(data.bytes.size()), "ISO-8859-1",
                                        "UTF-8", 1, &len);
        if (!utf8)
            return CLIPBOARD_CONVERSION_FAILED;
        int r = append_text(out, utf8, static_cast<size_t>(len));
        mem_free(utf8);
        return r;
    }
    // What remains are the two UTF-8 targets, whose bytes are used as they came.
    if (target != xb->atoms[ATOM_COMPOUND_TEXT])
        return append_text(out, data.bytes.data(), data.bytes.size());
    std::string text;
    if (!compound_to_utf8(data, &text))
        return CLIPBOARD_CONVERSION_FAILED;
    return append_text(out, text.data(), text.size());
}

// Write a property in pieces the server takes in one request each.
void write_property(Display *d, XWin w, Atom prop, Atom type, int format, const unsigned char *data, size_t count)
{
    // Gives 0 when the server lacks the big requests extension. Both limits count units of four
    // bytes.
    long max = XExtendedMaxRequestSize(d);
    if (max <= 0)
        max = XMaxRequestSize(d);
    // Room for the request header in each piece.
    size_t chunk = static_cast<size_t>(max) * 4 - 64;
    // An item of format 32 takes a long in memory but four bytes in the request, so the step
    // through data and the piece size are worked out separately.
    size_t unit = format == 8 ? 1 : sizeof(long);
    // With a limit of 65535 units a piece holds 65535 * 4 - 64 = 262076 bytes, or 65519 items of
    // format 32. A text of 600000 bytes goes out as 262076, 262076 and 75848.
    size_t per_piece = std::max<size_t>(1, chunk / (format == 8 ? 1 : 4));
    size_t done = 0;
    int mode = PropModeReplace;
    // Runs at least once, so empty content still creates the property. The first piece replaces
    // any old value and the later ones append to it.
    do {
        size_t n = std::min(per_piece, count - done);
        XChangeProperty(d, w, prop, type, format, mode, data + done * unit, static_cast<int>(n));
        done += n;
        mode = PropModeAppend;
    } while (done < count);
}

// Lists TARGETS itself ahead of the text targets. The atoms are held as longs because
// XChangeProperty expects that for format 32.
bool answer_targets(Display *d, XWin w, Atom prop)
{
    XBackend *xb = g_xb;
    std::vector<long> atoms = {static_cast<long>(xb->atoms[ATOM_TARGETS])};
    for (const auto &t : xb->clipTargets)
        atoms.push_back(static_cast<long>(t.second));
    write_property(d, w, prop, XA_ATOM, 32, reinterpret_cast<const unsigned char *>(atoms.data()), atoms.size());
    return true;
}

bool answer_compound_text(Display *d, XWin w, Atom prop)
{
    XBackend *xb = g_xb;
    char *list[1] = {xb->clipData.data()};
    XTextProperty tp;
    int r = Xutf8TextListToTextProperty(d, list, 1, XCompoundTextStyle, &tp);
    // As in the other direction, a positive count of unconvertible characters is accepted and only
    // a negative result refuses the request.
    if (r < 0)
        return false;
    write_property(d, w, prop, tp.encoding, tp.format, tp.value, tp.nitems);
    XFree(tp.value);
    return true;
}

// Characters Latin-1 lacks become their nearest form or "?".
bool answer_latin1(Display *d, XWin w, Atom prop)
{
    const std::string &text = g_xb->clipData;
    int64_t len = 0;
    char *latin1 =
        conv_convert_names(text.data(), static_cast<int64_t>(text.size()), "UTF-8", "ISO-8859-1//TRANSLIT", 1, &len);
    if (!latin1)
        return false;
    write_property(d, w, prop, XA_STRING, 8, reinterpret_cast<const unsigned char *>(latin1), static_cast<size_t>(len));
    mem_free(latin1);
    return true;
}

bool is_offered(Atom target)
{
    const auto &targets = g_xb->clipTargets;
    return std::any_of(targets.begin(), targets.end(), [target](const auto &t) { return t.second == target; });
}

// Write the content in the requested target; false refuses the request.
bool answer(const XSelectionRequestEvent &e, Atom prop)
{
    XBackend *xb = g_xb;
    // A request can arrive after the ownership was lost, or name another selection or window; each
    // of these is refused.
    if (!owns_clipboard() || e.selection != xb->atoms[ATOM_CLIPBOARD] || e.owner != xb->leader)
        return false;
    if (e.target == xb->atoms[ATOM_TARGETS])
        return answer_targets(e.display, e.requestor, prop);
    // Past this point only text targets we listed remain, so the last case can send the stored
    // UTF-8 bytes as they are, with the target as the property's type.
    if (!is_offered(e.target))
        return false;
    if (e.target == xb->atoms[ATOM_COMPOUND_TEXT])
        return answer_compound_text(e.display, e.requestor, prop);
    if (e.target == XA_STRING)
        return answer_latin1(e.display, e.requestor, prop);
    write_property(e.display, e.requestor, prop, e.target, 8,
                   reinterpret_cast<const unsigned char *>(xb->clipData.data()), xb->clipData.size());
    return true;
}

} // namespace

void xclipboard_handle_request(const XSelectionRequestEvent &e)
{
    // Old clients name no property: the target is the property then.
    Atom prop = e.property != None ? e.property : e.target;
    XSelectionEvent reply {};
    reply.type = SelectionNotify;
    reply.display = e.display;
    reply.requestor = e.requestor;
    reply.selection = e.selection;
    reply.target = e.target;
    reply.time = e.time;
    // The property must be complete before the event goes out, since the requestor reads it on
    // receiving the event. None in its place tells the requestor that the request was refused.
    reply.property = answer(e, prop) ? prop : None;
    XSendEvent(e.display, e.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&reply));
    XFlush(e.display);
}

// Another program has taken the clipboard, so the kept text is of no more use. Clears of other
// selections are ignored.
void xclipboard_handle_clear(const XSelectionClearEvent &e)
{
    if (e.selection == g_xb->atoms[ATOM_CLIPBOARD])
        forget_content();
}

// Frees the kept text without giving the selection up at the server; clipboard_release_op does
// that.
void xclipboard_close() { forget_content(); }

void xbackend_fill_selection_ops(BackendOps *ops)
{
    ops->clipboard_set_text = clipboard_set_text_op;
    ops->clipboard_release = clipboard_release_op;
    ops->clipboard_get_text = clipboard_get_text_op;
}
