// yomite: a reader for Japanese e-books in the Aozora Bunko notation.
#include <cstdio>
#include <cstring>

namespace {

const char USAGE_TEXT[] = "[usage] yomite <file>\n\n--help-ruv : show ruv options";

bool hasHelpArgument(int argc, char **argv, int first)
{
    for (int i = first; i < argc; i++)
        if (std::strcmp(argv[i], "--help") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The toolkit's own options are taken out first; until the toolkit
    // exists every argument after the program name is the reader's.
    int first = 1;
    if (hasHelpArgument(argc, argv, first)) {
        std::printf("%s\n", USAGE_TEXT);
        return 1;
    }
    std::fprintf(stderr, "yomite: the reader window is not built yet; only --help works.\n");
    return 1;
}
