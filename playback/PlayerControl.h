#pragma once
// What the user interface talks to for playback: start and stop, position and volume. Runs on the
// caller's thread and never waits for the sound server or a player: each playback runs on its own
// PlayerThread, which reports its start, failure and end to the listener.
#include "editing/Fragment.h"

#include <cstdint>
#include <memory>
#include <vector>

class AudioDocument;
class IPlayerListener;
class IPromptSink;
class PlayerThread;

class PlayerControl {
public:
    // prompt receives the player's messages and listener its start and end (either may be null);
    // both must accept calls from the playback thread and outlive this object.
    explicit PlayerControl(IPromptSink* prompt, IPlayerListener* listener = nullptr);
    // Stops a running playback and waits for its thread to end.
    ~PlayerControl();
    PlayerControl(const PlayerControl&) = delete;
    PlayerControl& operator=(const PlayerControl&) = delete;

    // The document to play; false for none. Its edit list is copied and its sources shared when
    // a playback starts, so the document may change while it plays.
    bool SetDocument(const AudioDocument* document);
    // Moves the start position (clamped to the document), restarting a running playback there.
    // Returns Play's result when it restarted, else the new start position.
    int64_t Seek(int64_t ms);
    // Starts a playback at the start position, or at 0 when that is not playable, and returns
    // that position; -1 when nothing is playable. The playback starts on its own thread (after
    // the previous one ended); a failure to open the output comes as the listener's failure.
    int64_t Play();
    // Ends a running playback without waiting for it.
    void Stop();
    // Whether the latest playback was started and neither stopped nor ended yet.
    bool IsPlaying() const;
    // The number the latest playback's events carry; 0 before the first.
    uint64_t CurrentPlayback() const { return m_serial; }
    // Waits until the latest playback started, failed or ended, for callers without an event
    // loop; true when it started.
    bool WaitStarted() const;
    // Whether the document's edit list is no longer the one playing.
    bool EditListChanged() const;
    // The position being heard, in ms of the document, or -1 when not playing.
    int64_t GetPosition() const;
    // Clamped to 0..1; applies to a running playback at once.
    void SetVolume(double volume);
    double GetVolume() const { return m_volume; }
    int64_t GetStartMs() const { return m_startMs; }

    // Whether playback from ms would sound: not within the last 300 ms of the document, and some
    // fragment from the one containing ms on has at least 300 ms left.
    static bool IsPlayable(const std::vector<Fragment>& fragments, int64_t ms);

private:
    IPromptSink* m_prompt;
    IPlayerListener* m_listener;
    const AudioDocument* m_document = nullptr;
    std::shared_ptr<PlayerThread> m_thread;
    std::vector<Fragment> m_playing;  // the latest playback's edit list
    uint64_t m_serial = 0;
    int64_t m_startMs = 0;
    double m_volume = 0.75;
};
