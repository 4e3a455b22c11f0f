#include "reader/core/recent_merge.h"

#include <algorithm>
#include <string_view>

namespace {

std::string_view pathOf(std::string_view entry) { return entry.substr(0, entry.find('\t')); }

bool holdsPath(const std::vector<std::string> &list, std::string_view path)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string &e) { return pathOf(e) == path; });
}

bool holds(const std::vector<std::string> &list, const std::string &entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Every open moves its entry to the front, so the entries a run touched are
// the first k of its list and the others follow in their order at start-up.
// The smallest such k is the number of entries this run opened or moved.
size_t touchedCount(const std::vector<std::string> &ours, const std::vector<std::string> &atStart)
{
    for (size_t k = 0; k < ours.size(); k++) {
        const std::vector<std::string> front(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(k));
        std::vector<std::string> untouched;
        for (const std::string &e : atStart)
            if (!holdsPath(front, pathOf(e)))
                untouched.push_back(e);
        const size_t rest = ours.size() - k;
        if (untouched.size() >= rest &&
            std::equal(ours.begin() + static_cast<std::ptrdiff_t>(k), ours.end(), untouched.begin()))
            return k;
    }
    return ours.size();
}

} // namespace

std::vector<std::string> mergeRecentFiles(const std::vector<std::string> &ours, const std::vector<std::string> &atStart,
                                          const std::vector<std::string> &onDisk, size_t limit)
{
    std::vector<std::string> theirs;
    for (const std::string &e : onDisk)
        if (!holds(atStart, e))
            theirs.push_back(e);
    if (theirs.empty())
        return ours;

    const size_t touched = touchedCount(ours, atStart);
    std::vector<std::string> merged(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(touched));
    auto add = [&](const std::string &e) {
        if (merged.size() < limit && !holdsPath(merged, pathOf(e)))
            merged.push_back(e);
    };
    for (const std::string &e : theirs)
        add(e);
    for (size_t i = touched; i < ours.size(); i++)
        add(ours[i]);
    if (merged.size() > limit)
        merged.resize(limit);
    return merged;
}
