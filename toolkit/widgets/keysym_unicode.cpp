#include "toolkit/widgets/keysym_unicode.h"

uint32_t keysym_to_unicode_beyond_ascii(uint32_t keysym)
{
    // Latin-1 symbols are their code points.
    if (keysym >= 0xa0 && keysym <= 0xff)
        return keysym;
    // kana_fullstop (0x4a1) to semivoicedsound (0x4df) follow the half-width
    // forms from U+FF61 in the same order; 0x47e is the overline.
    if (keysym >= 0x4a1 && keysym <= 0x4df)
        return 0xff61 + (keysym - 0x4a1);
    if (keysym == 0x47e)
        return 0x203e;
    // Symbols 0x1000000 + code point name a character directly.
    if (keysym >= 0x1000100 && keysym <= 0x110ffff)
        return keysym - 0x1000000;
    return 0;
}
