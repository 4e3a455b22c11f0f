#include "toolkit/dialogs/file_select_field.h"

#include <string>

#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/line_edit.h"

namespace {

void choose(Button *b)
{
    auto *f = static_cast<FileSelectField *>(b->parent);
    Str path {};
    line_edit_get_text(f->edit, &path);
    // The directory of the text, or the text itself when it is one.
    std::string start = path.c_str();
    if (!f->directory) {
        const size_t slash = start.find_last_of('/');
        start = slash == std::string::npos ? std::string() : start.substr(0, slash == 0 ? 1 : slash);
    }
    const bool ok = f->directory ? file_dialog_directory(b->window, start.c_str(), &path)
                                 : file_dialog_open(b->window, f->filter.c_str(), 0, start.c_str(), 0, &path);
    if (ok) {
        line_edit_set_text(f->edit, path.c_str());
        widget_notify(f->edit, nullptr, LINE_EDIT_NOTIFY_TEXT, 0, 0);
    }
    str_free(&path);
}

void field_destroy(Widget *w) { str_free(&static_cast<FileSelectField *>(w)->filter); }

} // namespace

FileSelectField *file_select_field(Widget *parent, int id, const char *filter, bool directory)
{
    auto *f = static_cast<FileSelectField *>(container_new(parent, sizeof(FileSelectField)));
    if (!f)
        return nullptr;
    widget_setup(f, 0, LAYOUT_FILL_W, 0);
    container_set_hbox(f, 4);
    f->onDestroy = field_destroy;
    f->directory = directory;
    str_set(&f->filter, filter ? filter : "all files\t*");
    f->edit = line_edit_new(f, id, LAYOUT_FILL_W | LAYOUT_CENTER_V, 0, 0);
    Button *more = button_new(f, id + 1, LAYOUT_CENTER_V, 0, BUTTON_STYLE_COMPACT_W, "...");
    if (!f->edit || !more) {
        widget_destroy(f);
        return nullptr;
    }
    button_set_press_hook(more, choose);
    return f;
}
