#pragma once
// Ends a batch job that is interrupted (SIGINT, SIGTERM, SIGHUP) the tidy way: its temporary
// files, and the part it was writing, are deleted, parts already complete stay, and the program
// exits with 128 + the signal number. The signals are taken by a thread of their own, so the
// deleting runs outside a signal handler.
class InterruptCleanup {
public:
    // Call before any other thread starts: the threads it starts inherit the blocked signals.
    InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;
};
