// File names for FreeType: UTF-8 paths in the locale's file-name encoding.
#pragma once

#include <string>

// False when the path cannot be represented in the locale's encoding.
bool font_path_to_locale(const char *utf8, std::string *out);
