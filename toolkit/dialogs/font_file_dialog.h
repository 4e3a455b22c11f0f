// The open dialog for a font file, with a drop-down of the file's faces and
// named instances under the list.
#pragma once

#include <cstdint>

struct Str;
struct Window;

constexpr int FONT_FILE_DIALOG_FACES = 110;

// *path (UTF-8) is the start and, on OK, the chosen file; *face_index its
// face (a named instance in the upper 16 bits). OK is refused while no face
// is chosen.
bool font_file_dialog(Window *parent, Str *path, int32_t *face_index);
