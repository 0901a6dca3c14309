// The monitors of the X display named by $DISPLAY, as the X server's
// Xinerama screens tell them (an X server with RandR monitors offers them
// there too, the primary first).
#pragma once

#include "platform/Monitors.h"

// Empty when there is no X display or it offers no Xinerama screens; the
// first screen is the primary.
TMonitorList X11Monitors();
