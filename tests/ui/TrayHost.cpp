/*
 * Runs a real system tray for the tests and lets them see which icons it has embedded. The
 * constructor forks and execs trayer, then polls until the display's tray selection has an owner;
 * the destructor terminates and reaps the child. ShownTrayIcons walks the X window tree for
 * non-top-level, viewable windows that carry _XEMBED_INFO and returns their screen rectangles.
 * Each helper opens its own display connection, which the unique_ptr deleter closes.
 */
#include "TrayHost.h"

#include "UiTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

// Null when no display can be opened; unique_ptr never calls XCloseDisplay on null.
DisplayPtr OpenDisplay() { return DisplayPtr(XOpenDisplay(nullptr), XCloseDisplay); }

bool TrayOwned() {
    DisplayPtr display = OpenDisplay();
    if (!display)
        return false;
    // The tray selection is named per screen, for example "_NET_SYSTEM_TRAY_S0" for screen 0.
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display.get()));
    const Atom selection = XInternAtom(display.get(), name.c_str(), False);
    return XGetSelectionOwner(display.get(), selection) != None;
}

// Calls visit for every window below window, depth first, with its parent.
void VisitWindows(Display* display, Window window, const std::function<void(Window, Window)>& visit) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // If XQueryTree fails, that window's subtree is skipped and nothing is freed.
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        // The window is visited before its children, which gives a pre-order walk.
        visit(children[i], window);
        VisitWindows(display, children[i], visit);
    }
    if (children)
        XFree(children);
}

}  // namespace

TrayHost::TrayHost() {
    // If fork fails, m_pid is -1; the wait loop is then skipped, IsRunning stays false and the
    // destructor does nothing.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::execlp("trayer", "trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                 "--heighttype", "pixel", "--height", "24", "--SetDockType", "false", "--SetPartialStrut",
                 "false", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up to 100 polls of about 50 ms each, roughly five seconds, ending early once the tray is
    // owned.
    for (int i = 0; i < 100 && m_pid > 0 && !m_running; ++i) {
        PumpEvents(50);
        m_running = TrayOwned();
    }
}

TrayHost::~TrayHost() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    // The icons notice that their tray went away.
    PumpEvents(100);
}

// Returns an empty list when no display can be opened.
std::vector<wxRect> ShownTrayIcons() {
    std::vector<wxRect> icons;
    DisplayPtr display = OpenDisplay();
    if (!display)
        return icons;
    Display* x = display.get();
    const Window root = DefaultRootWindow(x);
    const Atom xembedInfo = XInternAtom(x, "_XEMBED_INFO", False);
    VisitWindows(x, root, [&](Window window, Window parent) {
        // Embedded: a client window with the embedding property that the tray took in.
        if (parent == root)
            return;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Only whether the property exists matters, so at most two items are read and the data is
        // freed at once.
        if (XGetWindowProperty(x, window, xembedInfo, 0, 2, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) != Success)
            return;
        if (data)
            XFree(data);
        // A type of None means the window has no _XEMBED_INFO.
        if (type == None)
            return;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable)
            return;
        int screenX = 0, screenY = 0;
        Window child = 0;
        // Translating the window's origin to root coordinates gives its position on the screen.
        XTranslateCoordinates(x, window, root, 0, 0, &screenX, &screenY, &child);
        icons.emplace_back(screenX, screenY, attributes.width, attributes.height);
    });
    return icons;
}
