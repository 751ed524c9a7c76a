#pragma once

class QStyle;

namespace ui::qt {

// The application's style, except that a spin box's arrows take the larger
// of 18 device pixels and half the box's height at its right end, and the
// text field the rest. Shared by every spin box; made on first use.
QStyle* spinBoxArrowStyle();

// Width of the arrows in device pixels for a box `heightInDevicePixels` tall.
int spinBoxArrowWidth(int heightInDevicePixels);

} // namespace ui::qt
