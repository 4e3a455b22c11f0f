// Command-line option parsing over a table of option entries; the argument
// vector is permuted so that recognised options come first.
#pragma once

#include <cstdint>

struct OptionParser;

enum : uint16_t {
    OPTION_TAKES_VALUE = 0x0001,
    OPTION_SEEN = 0x8000,
};

struct OptionSpec {
    const char *name;   // long name without "--"; empty ends the table
    uint16_t shortName; // 0 = none
    uint16_t flags;
    void (*handler)(OptionParser *, const char *value);
};

struct OptionParser {
    OptionSpec *table;
    void *user;
};

// Returns the index of the first non-option argument (argc if none), or -1
// after printing an error to standard error.
int option_parse(OptionParser *parser, int argc, char **argv, bool allow_unknown);
