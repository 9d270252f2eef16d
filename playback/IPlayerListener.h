#pragma once
// What a playback tells its controller's owner, called on the player's thread. Each playback
// carries the number PlayerControl::Play gave it, so news of an older one can be told apart.
// A playback either starts and later ends, or fails (its reason went to the prompt sink), or
// ends without starting when it was stopped before its turn.
#include <cstdint>

class IPlayerListener {
public:
    virtual ~IPlayerListener() = default;
    // Sound is on its way to the server, from positionMs of the document.
    virtual void OnPlaybackStarted(uint64_t playback, int64_t positionMs) = 0;
    virtual void OnPlaybackFailed(uint64_t playback) = 0;
    virtual void OnPlaybackEnded(uint64_t playback) = 0;
};
