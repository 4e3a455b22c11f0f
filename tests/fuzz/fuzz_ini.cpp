// The INI reader on a settings file: every lookup on a handful of group and
// key names that the seeds and the dictionary use.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolkit/base/alloc.h"
#include "toolkit/base/ini_reader.h"
#include "toolkit/base/str.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The last two names are edge cases: an empty name and a lone closing bracket.
const char *const GROUPS[] = {"a", "A", "0", "1", "styles", "", "]"};
const char *const KEYS[] = {"a", "0", "1", "2", "ver", "num", "name", "_", ""};

// Reads from whichever group is selected at the time, so callers set the state first. Results are
// not compared with anything; a run fails only when a lookup crashes or a checker stops it.
void readKeys(IniReader *ini)
{
    for (const char *key : KEYS) {
        volatile int i = ini_get_int(ini, key, -7);
        volatile uint32_t h = ini_get_hex(ini, key, 7);
        (void)i;
        (void)h;
        ini_value_equals(ini, key, "1", false);
        ini_value_equals(ini, key, "abc", true);
        // This pointer is not freed here, unlike the copy below; strlen walks it to its
        // terminator.
        const char *raw = ini_get_raw(ini, key, nullptr);
        if (raw) {
            volatile size_t n = std::strlen(raw);
            (void)n;
        }
        mem_free(ini_get_copy(ini, key, "d"));
        StrHolder s;
        ini_get_str(ini, key, s.get(), nullptr);
        uint32_t numbers[8];
        // The size argument follows the element type: 4, 2 and 1 bytes, with room for 8, 3 and 5
        // numbers.
        ini_get_number_list(ini, key, numbers, 8, 4, false);
        uint16_t shorts[3];
        ini_get_number_list(ini, key, shorts, 3, 2, true);
        uint8_t bytes[5];
        ini_get_number_list(ini, key, bytes, 5, 1, false);
    }
    Str array[4] = {};
    ini_get_str_array(ini, 0, array, 4);
    for (Str &s : array)
        str_free(&s);
    int key, value;
    // The flag alternates 0, 1, 0, 1, and the cap of 64 ends the loop even if keys keep coming.
    for (int n = 0; n < 64 && ini_next_number_key(ini, n & 1, &key, &value); n++) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeScratch("settings.ini", data, size);
    IniReader *ini = ini_load(fuzz::scratchDir().c_str(), "settings.ini");
    if (!ini)
        std::abort();
    readKeys(ini); // no group selected: defaults only
    for (const char *group : GROUPS) {
        ini_select_group(ini, group);
        readKeys(ini);
    }
    // Starts at -1 to try a number below the first group; the keys are read whether or not the
    // selection worked.
    for (int n = -1; n < 3; n++) {
        ini_select_group_number(ini, n);
        readKeys(ini);
    }
    ini_clear(ini);
    ini_select_group(ini, "a");
    readKeys(ini);
    ini_free(ini);
    return 0;
}
