// The progress bar and the progress popup that runs a work function on a
// worker thread while the calling thread keeps the windows drawn.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/backend/loop.h"
#include "toolkit/widgets/widget_tree.h"

enum : uint32_t {
    PROGRESS_FRAME = 0x01,
    PROGRESS_TEXT = 0x02,
    PROGRESS_PERCENT = 0x04,
};

struct ProgressBar : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_PROGRESS;
    int min, max, pos;
    uint32_t style;
    std::string text;
    bool hasText; // none: the style's percentage
};

ProgressBar *progress_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
void progress_set_status(ProgressBar *b, int min, int max, int pos);
bool progress_set_pos(ProgressBar *b, int pos);
void progress_step(ProgressBar *b);
void progress_set_text(ProgressBar *b, const char *text);
// The text drawn with PROGRESS_PERCENT ("33%" at 1 of 0..3).
void progress_percent_text(const ProgressBar *b, char out[16]);

struct WorkerThread;

struct ProgressPopup : Window {
    ProgressBar *bar;
    void (*work)(ProgressPopup *);
    WorkerThread *thread;
    void *userData; // for the work function
    // Milliseconds the work may take before the popup maps (0: at once):
    // work that ends sooner shows no popup at all.
    uint32_t showDelay;
    // Where the popup maps, kept for a delayed show.
    int showX, showY;
    PopupAnchor showAnchor;
    bool hasAnchor;
    uint32_t showPlacement;
    bool shown;     // mapped by this run
    bool shownOnce; // mapped at some time during the last run
};

ProgressPopup *progress_popup_new(uint32_t size, uint32_t progress_style);
// Show the popup (after showDelay ms, if the work still runs then), run
// work(popup) on a worker thread behind a nested loop with input blocked,
// and return when the work function has returned.
// False when the popup or the thread could not be started (nothing ran).
bool progress_popup_run(ProgressPopup *p, Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement,
                        void (*work)(ProgressPopup *));
// From the work function: each takes the toolkit lock.
void progress_popup_set_status(ProgressPopup *p, int min, int max, int pos);
void progress_popup_set_pos(ProgressPopup *p, int pos);
void progress_popup_step(ProgressPopup *p);
void progress_popup_set_text(ProgressPopup *p, const char *text);
// Ends the nested loop; called automatically when the work function
// returns.
void progress_popup_end(ProgressPopup *p);
