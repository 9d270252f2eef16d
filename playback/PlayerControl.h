#pragma once
// What the user interface talks to for playback: start and stop, position and volume. Runs on the
// caller's thread; each playback runs on its own PlayerThread.
#include "editing/Fragment.h"

#include <cstdint>
#include <memory>
#include <vector>

class AudioDocument;
class IPromptSink;
class PlayerThread;

class PlayerControl {
public:
    // prompt receives the player's messages; it must accept them from the playback thread too.
    explicit PlayerControl(IPromptSink* prompt);
    // Stops a running playback.
    ~PlayerControl();
    PlayerControl(const PlayerControl&) = delete;
    PlayerControl& operator=(const PlayerControl&) = delete;

    // The document to play; false for none. Its edit list is copied when a playback starts, so
    // the document may change while it plays.
    bool SetDocument(const AudioDocument* document);
    // Moves the start position (clamped to the document), restarting a running playback there.
    // Returns Play's result when it restarted, else the new start position.
    int64_t Seek(int64_t ms);
    // Starts playing at the start position, or at 0 when that is not playable. Returns the
    // position it started at, or -1 (nothing playable, or the player could not start; the
    // reason has been shown).
    int64_t Play();
    // Ends a running playback and waits up to 5 s for its thread.
    void Stop();
    bool IsPlaying() const;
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
    const AudioDocument* m_document = nullptr;
    std::shared_ptr<PlayerThread> m_thread;
    int64_t m_startMs = 0;
    double m_volume = 0.75;
};
