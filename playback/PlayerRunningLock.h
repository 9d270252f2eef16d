#pragma once
// The process-wide start handshake of the player: a running PlayerThread holds this mutex from
// just after it tried to open its output stream until its body ends, so PlayerControl can tell
// that the thread got going.
#include <mutex>

std::mutex& PlayerRunningLock();
