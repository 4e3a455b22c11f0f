// External tools: the three tab-separated fields of a tool slot and the
// expansion of a tool's command template into the text the shell runs.
#pragma once

#include <cstdint>
#include <string>

struct Str;

struct ToolEntry {
    std::string name;    // shown in the tools menu
    std::string command; // template with %f, %l, %c and %% placeholders
    uint32_t key = 0;    // shortcut key code; 0 for none
};

// Splits a slot text "name<TAB>command<TAB>key". False for an empty slot; a
// key field that is no key code reads as no key.
bool parseToolEntry(const char *slot, ToolEntry *out);

// The slot text of a tool: name, command and the key in decimal, joined by
// tabs. Tabs and line breaks inside the name or the command would split the
// slot or its line in main.conf; they become spaces.
std::string formatToolEntry(const ToolEntry &tool);

// The used tool slots: those before the first empty one.
int toolCount(const Str *slots, int count);

// What the placeholders stand for when a tool runs.
struct ToolValues {
    const char *path = nullptr;     // %f: the document's full path, UTF-8
    int32_t line = 0;               // %l: shown as line + 1 (lines count from 0)
    const char *encoding = nullptr; // %c: converter name of the encoding
};

// text as one word of the shell: in single quotes, each quote inside written
// as '\'' (close, escaped quote, reopen). The shell gives no meaning to
// anything between single quotes, so spaces, $(...), backquotes and line
// breaks stay plain characters of the word.
std::string shellQuote(const char *text);

// One left-to-right pass over the template: %f, %l and %c become their
// values (%f quoted), %% a percent sign, a percent sign before any other
// character that character, and one at the very end nothing. Replacement
// texts are not scanned again.
std::string expandToolCommand(const char *tmpl, const ToolValues &values);
