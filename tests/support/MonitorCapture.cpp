/*
 * Captures the test sound server's monitor into a temporary file. The constructor first takes an
 * exclusive file lock, then starts a player that streams silence and a parec recorder whose
 * standard output goes to that file, and waits until data arrives. Stop ends both processes with
 * SIGINT and reads the file back as samples. The destructor calls Stop again and releases the lock
 * by closing its descriptor.
 */
#include "support/MonitorCapture.h"

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

int LockSoundServer() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string path = std::string(runtime ? runtime : "/tmp") + "/cadenzo-sound-tests.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock blocks until any other holder closes its descriptor; if the file cannot be opened, -1
    // is returned and the capture goes on without the lock.
    if (fd >= 0)
        flock(fd, LOCK_EX);
    return fd;
}

}  // namespace

// m_lockFd is declared before m_dir and m_path, so the lock is held before the temporary folder is
// made, and m_path can already use m_dir.
MonitorCapture::MonitorCapture() : m_lockFd(LockSoundServer()), m_path(m_dir.File("monitor.raw")) {
    // An idle null sink delivers nothing to its monitor, so a silent stream keeps it running and
    // the recording continuous; silence mixed in leaves every level as played.
    const char* silence[] = {"pacat", "--playback", "--raw", "--format=s16le", "--rate=44100",
                             "--channels=2", "/dev/zero", nullptr};
    m_silencePid = Spawn(silence, nullptr);
    const char* record[] = {"parec", "--device=nullsink.monitor", "--raw", "--format=s16le",
                            "--rate=44100", "--channels=2", "--latency-msec=20", nullptr};
    m_pid = Spawn(record, m_path.c_str());
    // Wait until the recording really flows before anything is played.
    for (int i = 0; i < 100 && m_pid > 0; ++i) {
        std::error_code error;
        if (std::filesystem::file_size(m_path, error) >= kRate * 4 / 5 && !error)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

MonitorCapture::~MonitorCapture() {
    Stop();
    if (m_lockFd >= 0)
        close(m_lockFd);
}

pid_t MonitorCapture::Spawn(const char* const* argv, const char* output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output)
        posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void MonitorCapture::End(pid_t& pid) {
    if (pid <= 0)
        return;
    // Interrupting and then waiting lets the child finish writing, so the file is complete before
    // it is read.
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

std::vector<int16_t> MonitorCapture::Stop() {
    // The recorder ends before the silence player; End resets each pid to -1, so the destructor's
    // second Stop signals nothing.
    End(m_pid);
    End(m_silencePid);
    const auto bytes = ReadAll(m_path);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

}  // namespace testsupport
