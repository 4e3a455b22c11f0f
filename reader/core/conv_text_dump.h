// A readable text form of a ConvText stream, one record per line: "L n",
// "T chars", "R base<TAB>ruby", "C cmd" or "C cmd a b", "I name", "E", "Z".
// yomite-dump prints it; tests compare streams through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Unknown record types are left out; a cut-off record ends the text with
// "? truncated".
std::string convTextDump(const uint8_t *data, size_t size);
