// Merging the recent-file list of this run with the one another instance of
// the program wrote to main.conf in the meantime, so that when two instances
// quit, neither loses the files it opened or the place it was at.
#pragma once

#include <string>
#include <vector>

// Entries are recent-file entry texts ("path\tencoding\tline"), newest
// first; the path is the text before the first tab.
//
// ours:    this run's list as it stands.
// atStart: the list this run read from main.conf.
// onDisk:  the list main.conf holds now.
//
// Entries this run opened or moved come first, newest first; then entries
// that only the other instance added or changed; then the rest of this run's
// list. No path appears twice; the result holds at most limit entries. When
// the other instance added or changed nothing, the result is ours.
std::vector<std::string> mergeRecentFiles(const std::vector<std::string> &ours, const std::vector<std::string> &atStart,
                                          const std::vector<std::string> &onDisk, size_t limit);
