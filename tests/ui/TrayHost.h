#pragma once
// A notification area on the test display for the tests of the tray icon: the trayer panel,
// started for the life of the object, and a look at the icons it holds.
#include <wx/gdicmn.h>

#include <sys/types.h>

#include <vector>

class TrayHost {
public:
    // Starts the panel and waits until it owns the display's tray (check IsRunning).
    TrayHost();
    ~TrayHost();
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    bool IsRunning() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
};

// The screen rectangles of the icons embedded in the tray and shown now.
std::vector<wxRect> ShownTrayIcons();
