#include "toolkit/backend/option.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool table_end(const OptionSpec *o) { return (o->name == nullptr || o->name[0] == 0) && o->shortName == 0; }

OptionSpec *find_long(OptionSpec *table, const char *name, size_t len)
{
    for (OptionSpec *o = table; !table_end(o); ++o)
        if (o->name && strlen(o->name) == len && memcmp(o->name, name, len) == 0)
            return o;
    return nullptr;
}

OptionSpec *find_short(OptionSpec *table, char c)
{
    for (OptionSpec *o = table; !table_end(o); ++o)
        if (o->shortName == static_cast<unsigned char>(c))
            return o;
    return nullptr;
}

int fail(const char *fmt, const char *arg)
{
    fprintf(stderr, fmt, arg);
    fflush(stderr);
    return -1;
}

void call(OptionParser *p, OptionSpec *o, const char *value)
{
    o->flags |= OPTION_SEEN;
    if (o->handler)
        o->handler(p, value);
}

} // namespace

int option_parse(OptionParser *parser, int argc, char **argv, bool allow_unknown)
{
    std::vector<char *> options, rest;
    bool only_rest = false;
    int i = 1;
    for (; i < argc; i++) {
        char *a = argv[i];
        if (only_rest || a[0] != '-' || a[1] == 0) {
            rest.push_back(a);
            continue;
        }
        if (strcmp(a, "--") == 0) {
            options.push_back(a);
            only_rest = true;
            continue;
        }
        if (a[1] == '-') {
            const char *name = a + 2;
            const char *eq = strchr(name, '=');
            size_t len = eq ? static_cast<size_t>(eq - name) : strlen(name);
            OptionSpec *o = find_long(parser->table, name, len);
            if (!o) {
                if (!allow_unknown)
                    return fail("unknown option: %s\n", a);
                rest.push_back(a);
                continue;
            }
            options.push_back(a);
            if (o->flags & OPTION_TAKES_VALUE) {
                const char *value;
                if (eq)
                    value = eq + 1;
                else if (i + 1 < argc) {
                    value = argv[++i];
                    options.push_back(argv[i]);
                } else
                    return fail("option requires value: %s\n", a);
                call(parser, o, value);
            } else
                call(parser, o, nullptr);
            continue;
        }
        // One dash and letters. Check every letter before taking any.
        bool known = true;
        for (const char *c = a + 1; *c && *c != '='; c++)
            if (!find_short(parser->table, *c)) {
                known = false;
                break;
            }
        if (!known) {
            if (!allow_unknown)
                return fail("unknown option: %s\n", a);
            rest.push_back(a);
            continue;
        }
        options.push_back(a);
        for (const char *c = a + 1; *c; c++) {
            OptionSpec *o = find_short(parser->table, *c);
            if (!o)
                break; // "=" after a flag letter
            if (o->flags & OPTION_TAKES_VALUE) {
                const char *value;
                if (c[1] == '=')
                    value = c + 2;
                else if (c[1] != 0)
                    return fail("option error: %s\n", a);
                else if (i + 1 < argc) {
                    value = argv[++i];
                    options.push_back(argv[i]);
                } else
                    return fail("option requires value: %s\n", a);
                call(parser, o, value);
                break;
            }
            call(parser, o, nullptr);
        }
    }
    int k = 1;
    for (char *a : options)
        argv[k++] = a;
    int first = k;
    for (char *a : rest)
        argv[k++] = a;
    return rest.empty() ? argc : first;
}
