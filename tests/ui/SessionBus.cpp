#include "SessionBus.h"

#include <gio/gio.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// The blocking waitpid reaps the child after SIGTERM, so the caller must pass a pid that is still
// an unreaped child of this process.
void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

SessionBus::SessionBus() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return;
    const pid_t pid = ::fork();
    // The child keeps only the write end and passes its descriptor number to --print-address, so
    // the daemon writes its address into the pipe.
    if (pid == 0) {
        ::close(pipeFds[0]);
        const std::string fd = "--print-address=" + std::to_string(pipeFds[1]);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", fd.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return;
    }
    // The pid is recorded even if no address arrives later, so the destructor still reaps a daemon
    // that failed or a child whose exec failed with status 127.
    m_pids.push_back(pid);
    std::string address;
    char c = 0;
    // The parent has closed its write end, so this read also stops at end of file once the child
    // exits without printing. The address is everything before the first newline.
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        address += c;
    ::close(pipeFds[0]);
    // With no address, the environment is left untouched and IsRunning stays false.
    if (address.empty())
        return;
    m_address = address;
    if (const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        m_hadAddress = true;
        m_previousAddress = previous;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

SessionBus::~SessionBus() {
    // The stand-ins first, the bus last.
    for (auto pid = m_pids.rbegin(); pid != m_pids.rend(); ++pid)
        Stop(*pid);
    if (m_hadAddress)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Returns false at once when the bus never started.
bool SessionBus::StartStandIn(const std::string& program, const std::string& busName, const std::string& log) {
    if (!IsRunning())
        return false;
    const std::string path = std::string(CADENZO_TEST_SUPPORT_DIR) + "/desktop/" + program;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The system's Python, which has the GLib bindings (a python3 earlier on PATH may not).
        ::execl("/usr/bin/python3", "python3", path.c_str(), log.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0)
        return false;
    m_pids.push_back(pid);
    // Ready once its name has an owner on the bus; a stand-in that ends first failed.
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    // On a failed connection the child stays in m_pids, and the destructor stops it.
    if (!connection)
        return false;
    bool owned = false;
    // Counts only the 20 ms sleeps, so there are at most 500 polls. Each call may add up to its
    // own 1000 ms timeout.
    for (int waited = 0; waited < 10000 && !owned; waited += 20) {
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", busName.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr,
            nullptr);
        // A failed call gives no reply and counts as not owned yet.
        if (reply) {
            gboolean has = FALSE;
            g_variant_get(reply, "(b)", &has);
            g_variant_unref(reply);
            owned = has;
        }
        if (owned)
            break;
        // A child that has already exited was reaped here. Removing it keeps the destructor from
        // signalling and waiting on that pid again.
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            m_pids.pop_back();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    g_object_unref(connection);
    return owned;
}

// A log that cannot be opened yields an empty vector.
std::vector<std::string> LogLines(const std::string& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace testsupport
