// The accessibility tests' program: a private session bus for this run, started before the toolkit
// so that its accessibility bridge finds the accessibility bus through it (the bus starts that one
// on demand), and stopped at the end.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/types.h>

namespace {

// The bus's address and process id, from the daemon's first two output lines.
bool StartSessionBus(pid_t& pid) {
    FILE* out = popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1", "r");
    if (out == nullptr)
        return false;
    char address[512] = {};
    char pidLine[64] = {};
    const bool read = fgets(address, sizeof address, out) != nullptr && fgets(pidLine, sizeof pidLine, out) != nullptr;
    pclose(out);
    if (!read)
        return false;
    std::string text(address);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    setenv("DBUS_SESSION_BUS_ADDRESS", text.c_str(), 1);
    // The bridge must not be told off by a setting of the machine's session.
    unsetenv("NO_AT_BRIDGE");
    pid = static_cast<pid_t>(std::atol(pidLine));
    return pid > 0;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    pid_t bus = 0;
    if (!StartSessionBus(bus)) {
        std::fprintf(stderr, "no session bus could be started (dbus-daemon)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    kill(bus, SIGTERM);
    return result;
}
