// The controlling side of playback, run on the user interface's thread.
#include "playback/PlayerControl.h"

#include "editing/AudioDocument.h"
#include "editing/SourceRegistry.h"
#include "formats/IPromptSink.h"
#include "playback/PlayerThread.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <system_error>
#include <thread>

namespace {

// Total length in ms; the int64_t start value keeps the whole sum in 64 bits.
int64_t Duration(const std::vector<Fragment>& fragments) {
    return std::accumulate(fragments.begin(), fragments.end(), int64_t{0},
                           [](int64_t sum, const Fragment& f) { return sum + f.length; });
}

}  // namespace

PlayerControl::PlayerControl(IPromptSink* prompt, IPlayerListener* listener)
    : m_prompt(prompt), m_listener(listener) {}

PlayerControl::~PlayerControl() {
    // The thread body calls the prompt and the listener, so the destructor waits for it to end
    // before they may go away.
    Stop();
    if (m_thread)
        m_thread->WaitFinished();
}

bool PlayerControl::SetDocument(const AudioDocument* document) {
    if (!document)
        return false;
    m_document = document;
    return true;
}

bool PlayerControl::IsPlayable(const std::vector<Fragment>& fragments, int64_t ms) {
    // Example: lengths 1000, 200, 500 (total 1700). ms = 1500 is past 1700 - 300 and fails. ms =
    // 900 falls 900 into the first fragment with only 100 left, the 200 fragment is too short, and
    // the 500 fragment gives true.
    if (ms > Duration(fragments) - PlayerThread::kMinFragmentMs)
        return false;
    int64_t offset = ms;
    bool found = false;
    for (const Fragment& fragment : fragments) {
        if (!found) {
            if (fragment.length <= offset) {
                offset -= fragment.length;
                continue;
            }
            found = true;
            if (fragment.length - offset >= PlayerThread::kMinFragmentMs)
                return true;
            continue;
        }
        if (fragment.length >= PlayerThread::kMinFragmentMs)
            return true;
    }
    return false;
}

int64_t PlayerControl::Seek(int64_t ms) {
    const int64_t duration = m_document ? m_document->Duration() : 0;
    // A zero or negative document duration clamps every position to 0.
    const int64_t position = std::clamp<int64_t>(ms, 0, std::max<int64_t>(0, duration));
    const bool wasPlaying = IsPlaying();
    Stop();
    m_startMs = position;
    return wasPlaying ? Play() : position;
}

int64_t PlayerControl::Play() {
    if (!m_document)
        return -1;
    // Stop only asks the running thread to end; the new thread waits for it through
    // setup.previous.
    Stop();
    std::vector<Fragment> fragments = m_document->Fragments();
    if (!IsPlayable(fragments, m_startMs)) {
        m_startMs = 0;
        if (!IsPlayable(fragments, 0))
            return -1;
    }
    PlayerThread::Setup setup;
    // Each non-null source is shared once, even when several fragments use it, so the thread holds
    // it until its body ends.
    for (const Fragment& fragment : fragments)
        if (auto source = m_document->Registry().Share(fragment.source);
            source && std::find(setup.sources.begin(), setup.sources.end(), source) == setup.sources.end())
            setup.sources.push_back(std::move(source));
    m_playing = fragments;
    setup.fragments = std::move(fragments);
    setup.startMs = m_startMs;
    setup.volume = m_volume;
    setup.prompt = m_prompt;
    setup.listener = m_listener;
    // Each playback gets a new number, so the listener can tell an older playback's late events
    // from the current one.
    setup.playback = ++m_serial;
    setup.previous = m_thread;
    auto thread = std::make_shared<PlayerThread>(std::move(setup));
    try {
        // The lambda keeps its own shared_ptr, so the PlayerThread lives until Run returns even
        // after m_thread is replaced.
        std::thread([thread] { thread->Run(); }).detach();
    } catch (const std::system_error&) {
        if (m_prompt)
            m_prompt->ShowError(Tr("Unable to create a player thread."));
        return -1;
    }
    m_thread = std::move(thread);
    return m_startMs;
}

void PlayerControl::Stop() {
    if (m_thread)
        m_thread->RequestStop();
}

bool PlayerControl::WaitStarted() const {
    return m_thread && m_thread->WaitStarted() == PlayerThread::State::Playing;
}

bool PlayerControl::EditListChanged() const {
    return IsPlaying() && m_document && m_document->Fragments() != m_playing;
}

bool PlayerControl::IsPlaying() const {
    // After a stop request this reports false at once, before the thread reaches Finished.
    if (!m_thread || m_thread->StopRequested())
        return false;
    const PlayerThread::State state = m_thread->GetState();
    return state == PlayerThread::State::Waiting || state == PlayerThread::State::Playing;
}

int64_t PlayerControl::GetPosition() const {
    return IsPlaying() ? m_thread->GetPosition() : -1;
}

void PlayerControl::SetVolume(double volume) {
    // NaN becomes 0, because std::clamp cannot order NaN.
    m_volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (m_thread)
        m_thread->SetVolume(m_volume);
}
