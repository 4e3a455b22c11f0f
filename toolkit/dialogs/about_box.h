// The about box: the program's text, further lines from the caller (fonts in
// use, library versions), OK and an optional "License" button.
#pragma once

#include <span>
#include <string>

struct Window;

// Runs modally until OK or close. "License" (shown when licence is given)
// opens a message box with the licence text. extra lines are shown under
// the text, one a line.
void about_box(Window *parent, const char *text, const char *licence, std::span<const std::string> extra = {});
