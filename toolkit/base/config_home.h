// The per-user configuration directory under the XDG base directory rules.
#pragma once

#include <string>

// The user's base directory for configuration files: XDG_CONFIG_HOME when
// it is an absolute path, else "$HOME/.config"; empty without either.
std::string config_home();

// The directory for a path the program names relative to the home
// directory (".config/yomite"). A path under ".config" moves to
// XDG_CONFIG_HOME when that is an absolute path, unless the directory in the
// home directory already exists (its settings stay in use) or the new one
// cannot be made (a warning when warn is set); a relative XDG_CONFIG_HOME is
// ignored (with a warning when warn is set). Without HOME the relative path
// itself.
std::string config_dir_resolve(const char *relpath, bool warn);
