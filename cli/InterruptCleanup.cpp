#include "cli/InterruptCleanup.h"

#include "formats/TempFile.h"

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

InterruptCleanup::InterruptCleanup() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0)
        return;
    // The thread lives until the process ends; it only ever leaves by ending the process.
    std::thread([signals] {
        int signal = 0;
        while (sigwait(&signals, &signal) != 0) {
        }
        RemoveTemporaryFiles();
        ::_exit(128 + signal);
    }).detach();
}
