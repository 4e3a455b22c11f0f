// The X11 headers, included so that their Window and Font typedefs do not
// collide with the toolkit's Window and Font records. X window ids are XWin,
// X font ids XFontId.
#pragma once

#define Window XID_Window_
#define Font XID_Font_
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/XShm.h>
#undef Window
#undef Font

using XWin = XID_Window_;
using XFontId = XID_Font_;
