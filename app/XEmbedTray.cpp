/*
 * Detects an XEmbed tray by asking whether some client owns the default screen's system tray
 * selection.
 */
#include "app/XEmbedTray.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <string>

bool XEmbedTrayPresent() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    // Screen 0 gives "_NET_SYSTEM_TRAY_S0".
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
    return XGetSelectionOwner(x, XInternAtom(x, name.c_str(), False)) != None;
}
