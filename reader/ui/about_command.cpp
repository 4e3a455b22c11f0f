/*
 * Gathers the text lines of the about box, page fonts first and library versions after them, and
 * hands them over in one call. Without a reader state or a style the font lines are left out and
 * the versions still appear.
 */
#include "reader/ui/about_command.h"

#include <string>
#include <vector>

#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "toolkit/dialogs/about_box.h"
#include "toolkit/dialogs/library_versions.h"
#include "toolkit/graphics/font.h"
#include "yomite_version.h"

namespace {

// "label: Family Style" for an opened page font; nothing for an absent one.
void addFontLine(std::vector<std::string> &lines, const char *label, const Font *font)
{
    // A font whose face is missing counts as absent, since both names are read from the face.
    if (!font || !font->face)
        return;
    std::string line = std::string(label) + ": ";
    line += font->face->family_name ? font->face->family_name : "?";
    // A null or empty style name adds nothing, which avoids a trailing space.
    if (font->face->style_name && *font->face->style_name)
        line += std::string(" ") + font->face->style_name;
    lines.push_back(line);
}

} // namespace

void showAboutBox(Window *parent)
{
    std::vector<std::string> lines;
    if (const ReaderState *rs = readerState; rs && rs->style) {
        addFontLine(lines, "本文", rs->style->fontMain);
        addFontLine(lines, "太字", rs->style->fontBold);
        addFontLine(lines, "ルビ", rs->style->fontRuby);
    }
    for (const std::string &v : library_versions())
        lines.push_back(v);
    about_box(parent, "yomite ver " YOMITE_VERSION, nullptr, lines);
}
