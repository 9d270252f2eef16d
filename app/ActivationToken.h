#pragma once
// The token with which the desktop lets a program it starts bring a window forward: Wayland's
// XDG_ACTIVATION_TOKEN or X11's DESKTOP_STARTUP_ID. A start that hands over to the running
// instance passes it on, so that the running window may come forward in its stead.
#include <string>

// The token this process was started with, read from the environment at the first call (before
// the toolkit takes it); empty when there is none.
const std::string& StartingActivationToken();
