/*
 * Extends the general open dialog with a combo box of faces through four hook values that share
 * one FaceChoice. Selecting a file refills the combo, and accepting stores the chosen face before
 * the dialog's controls go. The caller's index is written only after OK.
 */
#include "toolkit/dialogs/font_file_dialog.h"

#include <string>

#include "toolkit/backend/app.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/graphics/font_match.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/container.h"

namespace {

struct FaceChoice {
    ComboBox *faces = nullptr;
    int32_t face = 0; // of the accepted choice
};

void build(Window *, Container *body, void *user)
{
    auto *c = static_cast<FaceChoice *>(user);
    c->faces = combo_new(body, FONT_FILE_DIALOG_FACES, LAYOUT_FILL_W, 0, 0);
}

// "%d: %s" for a face, "v%d: %s" for a named instance of one.
int add_face(int32_t index, const char *name, void *user)
{
    auto *c = static_cast<FaceChoice *>(user);
    // An index of 0x00020000 has instance 2 and reads "v2: name"; an index of 1 has none and reads
    // "1: name".
    const int instance = index >> 16;
    Str text {};
    if (instance)
        str_format(&text, "v%d: %s", instance, name ? name : "");
    else
        str_format(&text, "%d: %s", index & 0xffff, name ? name : "");
    combo_add_item_copy(c->faces, text.c_str(), index);
    str_free(&text);
    return 0;
}

void file_selected(const char *path, void *user)
{
    auto *c = static_cast<FaceChoice *>(user);
    // Without a path the combo stays empty, and accept then refuses OK.
    combo_clear(c->faces);
    if (path)
        font_list_file_faces(app_get_font_system(), path, add_face, c);
    if (combo_get_selected(c->faces) < 0 && c->faces->list.count() > 0)
        combo_set_selected(c->faces, 0);
}

// The face is taken when OK is accepted, before the dialog goes.
bool accept(bool ok, void *user)
{
    auto *c = static_cast<FaceChoice *>(user);
    if (!ok)
        return true;
    const ListItem *it = combo_get_selected_item(c->faces);
    if (!it)
        return false;
    // The parameter is the whole index, so the instance bits are kept along with the face.
    c->face = static_cast<int32_t>(it->param);
    return true;
}

} // namespace

bool font_file_dialog(Window *parent, Str *path, int32_t *face_index)
{
    FaceChoice choice;
    const FileDialogHooks hooks {build, file_selected, accept, &choice};
    std::string start = path->c_str();
    const size_t slash = start.find_last_of('/');
    // Keeps the directory only: "/a/b.ttf" gives "/a", "/b.ttf" gives "/", and a bare "b.ttf"
    // gives an empty string.
    start = slash == std::string::npos ? std::string() : start.substr(0, slash == 0 ? 1 : slash);
    if (!file_dialog_run(parent, FILE_DIALOG_OPEN, "all files\t*", 0, start.c_str(), 0, path, nullptr, &hooks))
        return false;
    *face_index = choice.face;
    return true;
}
