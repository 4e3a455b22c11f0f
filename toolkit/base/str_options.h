// Key=value option texts such as "name=Noto Serif,size=12": items separated by
// a separator byte ("\\" before a separator keeps it in the item), split at
// the first "=" (or another chosen byte), with "\\" escapes removed.
#pragma once

#include "toolkit/base/list.h"
#include "toolkit/base/str.h"

#include <cstdint>

struct StrOption : ListItem {
    Str name;
    Str value;
    uint32_t hash;  // str_option_hash of the name
    bool has_value; // the item had a "="
};

// The parsed pairs in text order; a zero-filled record is empty.
struct StrOptions {
    List list;
};

// h = h * 37 + byte over the name, ASCII upper case folded to lower case.
uint32_t str_option_hash(const char *name);
// Parses text into opts (emptied first); false on allocation failure.
bool str_options_parse(StrOptions *opts, const char *text, char sep, char eq);
// Releases all pairs.
void str_options_free(StrOptions *opts);
// The pair whose name equals name ignoring ASCII case, or null.
const StrOption *str_options_find(const StrOptions *opts, const char *name);
// Getters: each returns whether the name was present with a value.
// Integer by C conversion with automatic base ("0x" prefixes work).
bool str_options_get_int(const StrOptions *opts, const char *name, int *out);
// As str_options_get_int, clamped to [minimum, maximum].
bool str_options_get_int_clamped(const StrOptions *opts, const char *name, int *out, int minimum, int maximum);
bool str_options_get_real(const StrOptions *opts, const char *name, double *out);
bool str_options_get_text(const StrOptions *opts, const char *name, Str *out);
