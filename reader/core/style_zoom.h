// Text size by steps: the page fonts of a style made larger or smaller
// together, and the sizes kept in styles.conf for that style.
#pragma once

struct Style;

// One step (about a tenth) larger (direction > 0) or smaller (< 0) than
// pixels, at least one pixel, inside the page font range.
int styleZoomStep(int pixels, int direction);
// Sets the main font's description to pixels and scales the bold and ruby
// fonts with it, each inside the font range (the fonts stay as they are
// until styleCreateFonts or styleApply). False when nothing changes.
bool styleZoomPageFonts(Style *style, int pixels);
// Writes styles.conf again with the style's three page font descriptions in
// the group of its name, the other groups and values as they were; a style
// not in the file is added to its end. False (the old file unchanged) when
// the file cannot be written.
bool styleSavePageFonts(const char *configDir, const Style *style);
