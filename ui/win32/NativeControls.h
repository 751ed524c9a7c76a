#pragma once

#include "ui/FrontEnd.h"

#include <windows.h>

namespace ui::win32 {

// Makes the Windows control for one kind of control (all but the length
// field, which is a pair of its own) at `place` in device pixels:
// - group box: a frame with a title that the window's background shows
//   through;
// - check box: ticks and clears itself on a click, and tells its window;
// - slider: horizontal, no tick marks, the range of `setup`;
// - push button;
// - text label: wraps at its width, breaks at line feeds, cut at its height,
//   an ampersand shown as itself;
// - picture label: drawn by its window (owner-drawn);
// - bar: a plain rectangle beneath its siblings, painted in its window's
//   colour for it.
// Null when the control cannot be made.
HWND createNativeControl(HWND parent, const ControlSetup& setup, const RECT& place);

// A control's rectangle in its parent's coordinates, as SetWindowPos takes
// it: in a mirrored parent x counts from the right edge to the control's
// start.
RECT placeInParent(HWND control);

} // namespace ui::win32
