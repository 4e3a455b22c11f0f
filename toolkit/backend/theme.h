// The theme as the application sets it up: the style file search and the
// conversion of the theme colours to display pixels.
#pragma once

#include "toolkit/graphics/theme_colors.h"

// Read the shared style file from the configuration directory, else from
// the user's configuration base (XDG_CONFIG_HOME or "$HOME/.config"); sets the default font text and the icon theme.
void style_file_load();
void theme_convert();
