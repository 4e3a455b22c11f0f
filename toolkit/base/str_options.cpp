/*
 * Turns an option text into a list of name and value pairs and answers lookups on it. Parsing
 * walks the text byte by byte, gathers one item at a time and appends it with a hash of its name.
 * The getters go through one lookup, which compares hashes before names, and convert the stored
 * text anew on each call.
 */
#include "toolkit/base/str_options.h"

#include <cstdlib>
#include <string>

namespace {

void destroy_option(List *, ListItem *item)
{
    auto *o = static_cast<StrOption *>(item);
    str_free(&o->name);
    str_free(&o->value);
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const Str *a, const char *b)
{
    const char *p = a->c_str();
    while (*p && fold(*p) == fold(*b)) {
        p++;
        b++;
    }
    return !*p && !*b;
}

// The item joins the list before its strings are set, so after a failed string copy it stays there
// until the list is cleared.
bool add_item(StrOptions *opts, const std::string &name, const std::string &value, bool has_value)
{
    auto *o = list_new<StrOption>(&opts->list);
    if (!o)
        return false;
    o->has_value = has_value;
    o->hash = str_option_hash(name.c_str());
    return str_set_n(&o->name, name.data(), static_cast<int64_t>(name.size())) &&
           str_set_n(&o->value, value.data(), static_cast<int64_t>(value.size()));
}

// A pair with a non-empty value, for the number getters.
const StrOption *find_value(const StrOptions *opts, const char *name)
{
    const StrOption *o = str_options_find(opts, name);
    return o && o->has_value && !str_is_empty(&o->value) ? o : nullptr;
}

} // namespace

uint32_t str_option_hash(const char *name)
{
    // Folding must agree with same_name, or the hash test would pass over equal names. "Ab" gives
    // 97 * 37 + 98 = 3687.
    uint32_t h = 0;
    for (const char *p = name; p && *p; p++)
        h = h * 37 + static_cast<uint8_t>(fold(*p));
    return h;
}

bool str_options_parse(StrOptions *opts, const char *text, char sep, char eq)
{
    // This releases the old strings, so text must not point into opts.
    str_options_free(opts);
    opts->list.destroy = destroy_option;
    std::string name, value;
    bool in_value = false, any = false;
    auto flush = [&]() {
        bool ok = true;
        // Empty items are dropped: "a=1,,b" gives a with the value "1" and b without a value.
        if (any)
            ok = add_item(opts, name, value, in_value);
        name.clear();
        value.clear();
        in_value = any = false;
        return ok;
    };
    for (const char *p = text; p && *p; p++) {
        char c = *p;
        // An escaped byte skips both tests below and so is plain text. A lone backslash at the end
        // of the text is kept.
        if (c == '\\' && p[1]) {
            c = *++p;
        } else if (c == sep) {
            if (!flush())
                return false;
            continue;
        } else if (c == eq && !in_value) {
            // Later eq bytes belong to the value: "a=b=c" gives a the value "b=c".
            in_value = any = true;
            continue;
        }
        any = true;
        (in_value ? value : name) += c;
    }
    return flush();
}

void str_options_free(StrOptions *opts)
{
    // A zero-filled record has no callback yet.
    opts->list.destroy = destroy_option;
    list_clear(&opts->list);
}

const StrOption *str_options_find(const StrOptions *opts, const char *name)
{
    if (!name)
        return nullptr;
    uint32_t h = str_option_hash(name);
    // Of several items with the same name, the first in the text wins.
    for (const ListItem *it = opts->list.head; it; it = it->next) {
        auto *o = static_cast<const StrOption *>(it);
        if (o->hash == h && same_name(&o->name, name))
            return o;
    }
    return nullptr;
}

bool str_options_get_int(const StrOptions *opts, const char *name, int *out)
{
    const StrOption *o = find_value(opts, name);
    if (!o)
        return false;
    // Trailing text is ignored, so "12px" reads as 12, and a value without a number reads as 0 and
    // still returns true.
    long v = std::strtol(o->value.buf, nullptr, 0);
    *out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
    return true;
}

bool str_options_get_int_clamped(const StrOptions *opts, const char *name, int *out, int minimum, int maximum)
{
    int v;
    if (!str_options_get_int(opts, name, &v))
        return false;
    *out = v < minimum ? minimum : v > maximum ? maximum : v;
    return true;
}

bool str_options_get_real(const StrOptions *opts, const char *name, double *out)
{
    const StrOption *o = find_value(opts, name);
    if (!o)
        return false;
    *out = std::strtod(o->value.buf, nullptr);
    return true;
}

bool str_options_get_text(const StrOptions *opts, const char *name, Str *out)
{
    const StrOption *o = str_options_find(opts, name);
    // An empty value counts here: "size=" yields an empty text, while the number getters treat it
    // as absent.
    return o && o->has_value && str_copy(out, &o->value);
}
