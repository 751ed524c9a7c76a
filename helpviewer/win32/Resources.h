#pragma once

// Resource numbers of "Help Viewer.exe", shared by its resource script and
// its code.
#define HELP_VIEWER_ICON 1
