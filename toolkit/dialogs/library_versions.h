// The versions of the libraries the toolkit draws and reads with, as lines
// such as "FreeType 2.13.3", for an about box.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> library_versions();
