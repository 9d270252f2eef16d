#pragma once
// A private session bus (dbus-daemon --session) for the life of the object, with the environment
// pointing at it, and stand-ins for the desktop's services on it (small programs in
// tests/support/desktop that log what they are asked).
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool IsRunning() const { return !m_address.empty(); }
    const std::string& Address() const { return m_address; }

    // Starts the stand-in (a file name in tests/support/desktop) logging to log; true once it
    // owns busName on this bus.
    bool StartStandIn(const std::string& program, const std::string& busName, const std::string& log);

private:
    std::vector<pid_t> m_pids;
    std::string m_address;
    std::string m_previousAddress;
    bool m_hadAddress = false;
};

// The lines of a stand-in's log.
std::vector<std::string> LogLines(const std::string& log);

}  // namespace testsupport
