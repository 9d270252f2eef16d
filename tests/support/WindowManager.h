#pragma once
// A window manager (openbox) on the test display for the life of the object, for tests of how the
// program's windows fare under one: decorations, maximizing, moving and resizing by the desktop.
#include <sys/types.h>

namespace testsupport {

class WindowManager {
public:
    // Starts openbox and waits until it manages the display (check IsRunning).
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool IsRunning() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
};

}  // namespace testsupport
