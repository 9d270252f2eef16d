#include "support/WindowManager.h"

#include "support/TestSupport.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// A window manager that runs announces itself on the root window (_NET_SUPPORTING_WM_CHECK).
bool Managed() {
    std::string output;
    return RunCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null", &output) == 0 &&
           output.find("window id") != std::string::npos;
}

}  // namespace

WindowManager::WindowManager() {
    m_pid = ::fork();
    if (m_pid == 0) {
        // Its own session management and configuration are of no use here.
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 200 && m_pid > 0 && !m_running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            break;
        }
        m_running = Managed();
    }
}

WindowManager::~WindowManager() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    // The root window keeps the old announcement until the next manager replaces it.
    RunCommand("xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null");
}

}  // namespace testsupport
