// The clipboard as the backend offers it to the widgets: copying text into
// the program's clipboard, forgetting it and pasting what another program
// (or this one) holds. The X side fills the slots of BackendOps.
#pragma once

#include <cstdint>

// What clipboard_get_text reports.
enum : int {
    CLIPBOARD_OK = 0,
    CLIPBOARD_NO_OWNER = 1,
    CLIPBOARD_CONVERSION_FAILED = 3,
    CLIPBOARD_NO_TARGET = 4,
};

// Largest text the clipboard keeps or reads from another program (bytes).
constexpr int64_t CLIPBOARD_MAX_TEXT = 16 << 20;

// How long a paste or a drop waits for the other program's answer.
constexpr int SELECTION_WAIT_MS = 1000;
