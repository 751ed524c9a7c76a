#pragma once

class QWidget;

namespace app {

// For start-up benchmarks: when TORVANE_FIRST_PAINT_MARKER is set, prints
// "first-paint" on standard output once `window` has been painted for the
// first time, and with the value "exit" then ends the process at once.
// Without the variable nothing is installed.
void installFirstPaintMarker(QWidget* window);

} // namespace app
