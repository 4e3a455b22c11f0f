// The generic family "serif" of a page font description stands for an
// installed Japanese serif (Mincho) face: fontconfig's own "serif" is often
// a face without kana or kanji, and the page fonts ask for Japanese only
// when no family is named.
#pragma once

#include <string>

// The description with family "serif" (any case) replaced by the first
// installed of Noto Serif CJK JP, IPAex Mincho and their kin, or without a
// family (a Japanese face of any kind) when none is installed. Other
// descriptions come back as they are.
std::string styleResolveFontText(const char *text);
