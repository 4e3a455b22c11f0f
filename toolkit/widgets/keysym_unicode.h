// The character a key symbol types, for the keys that X reports without a
// character: Latin-1 letters and signs, and the JIS X 0201 kana.
#pragma once

#include <cstdint>

// The code point, or 0 for ASCII symbols (their character comes as a
// character event), function keys and unknown symbols.
uint32_t keysym_to_unicode_beyond_ascii(uint32_t keysym);
