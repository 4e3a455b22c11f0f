// The tool editing dialog: a tool's name, its command template and its
// shortcut key, with a note when a command or an earlier tool keeps that key.
#pragma once

#include <string>

struct EnvSettings;
struct Window;

// Whether OK may end the dialog: neither the name nor the command is empty.
bool toolDialogAccepts(const std::string &name, const std::string &command);

// Runs the dialog over parent for tool slot index of settings; a slot not in
// use yet (a new tool) starts with empty fields. On OK *slot is the new slot
// text and true is returned; settings are only read (for the key note).
bool editTool(Window *parent, const EnvSettings &settings, int index, std::string *slot);
