// What the end-to-end runs of tools share: a book of three pages and a
// script that a tool runs to record its arguments, one directory per run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "reader/core/tool_command.h"
#include "tests/ui/reader_run.h"

namespace e2e {

// Three pages: lines 0-4, 6-10 and 12 (lines 5 and 11 break the page).
inline std::string threePageBook()
{
    std::string text;
    for (int page = 0; page < 3; page++) {
        if (page > 0)
            text += "［＃改ページ］\n";
        for (int i = 0; i < (page < 2 ? 5 : 1); i++)
            text += "吾輩は猫である。\n";
    }
    return text;
}

// A script that stores each of its arguments in a file of a new directory
// runs/<pid>, made whole at once by a rename.
inline std::string recorderScript(const std::string &runs)
{
    const std::string script = runs + ".sh";
    writeFile(script, "#!/bin/sh\n"
                      "d=" +
                          shellQuote(runs.c_str()) +
                          "/$$\n"
                          "mkdir -p \"$d.part\" || exit 1\n"
                          "i=0\n"
                          "for a; do printf '%s' \"$a\" > \"$d.part/$i\"; i=$((i+1)); done\n"
                          "mv \"$d.part\" \"$d\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(runs);
    return script;
}

// The arguments of each finished run of the recorder, by run directory.
inline std::vector<std::pair<std::string, std::vector<std::string>>> recordedRunsByDir(const std::string &runs)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto &e : std::filesystem::directory_iterator(runs)) {
        if (e.path().extension() == ".part")
            continue;
        std::vector<std::string> args;
        for (int i = 0; std::filesystem::exists(e.path() / std::to_string(i)); i++)
            args.push_back(readFile((e.path() / std::to_string(i)).string()));
        out.emplace_back(e.path().filename().string(), args);
    }
    return out;
}

inline std::vector<std::vector<std::string>> recordedRuns(const std::string &runs)
{
    std::vector<std::vector<std::string>> out;
    for (auto &run : recordedRunsByDir(runs))
        out.push_back(std::move(run.second));
    return out;
}

} // namespace e2e
