// The composed source line that drawing keeps in the page list between
// pages: a line over many pages is composed once, and each page drawn from
// it places only its own columns.
#pragma once

struct LayoutContext;
struct PageList;

// Hands the list's kept line to the context for drawing, when it was made
// under the same text, style and fonts; a line made otherwise is dropped.
void drawnLineTake(const PageList *list, LayoutContext &ctx);
// Keeps the line the context holds after drawing (if any) in the list.
void drawnLineGive(const PageList *list, LayoutContext &ctx);
