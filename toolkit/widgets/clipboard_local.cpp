// The clipboard kept inside the process.
#include <algorithm>
#include <cstring>
#include <string>

#include "toolkit/base/str.h"
#include "toolkit/widgets/clipboard.h"

namespace {

struct LocalClipboard {
    // Tells an empty text that was offered from no content at all.
    bool owned = false;
    std::string text;
};

LocalClipboard &local_clipboard()
{
    static LocalClipboard c;
    return c;
}

} // namespace

bool clipboard_set_text(const char *text, int64_t len)
{
    if (!text)
        return false;
    if (len < 0)
        len = static_cast<int64_t>(strlen(text));
    // A refused text leaves the previous content in place.
    if (len > CLIPBOARD_MAX_TEXT)
        return false;
    LocalClipboard &c = local_clipboard();
    c.text.assign(text, static_cast<size_t>(len));
    c.owned = true;
    return true;
}

void clipboard_release()
{
    LocalClipboard &c = local_clipboard();
    c.owned = false;
    c.text.clear();
    // clear alone may keep the memory of a large text, so the string is also asked to give it
    // back.
    c.text.shrink_to_fit();
}

int clipboard_get_text(Str *out)
{
    const LocalClipboard &c = local_clipboard();
    if (!c.owned)
        return CLIPBOARD_NO_OWNER;
    // Nothing to append counts as success; without this test the n > 0 below would report
    // CLIPBOARD_NO_OWNER.
    if (c.text.empty())
        return CLIPBOARD_OK;
    // A text larger than a Str can hold is pasted as far as it fits.
    int64_t room = STR_MAX_ALLOC - 1 - (out->len > 0 ? out->len : 0);
    // When out is already full, room is 0 and the paste fails.
    int64_t n = std::min<int64_t>(static_cast<int64_t>(c.text.size()), room);
    return n > 0 && str_append_n(out, c.text.data(), n) ? CLIPBOARD_OK : CLIPBOARD_NO_OWNER;
}
