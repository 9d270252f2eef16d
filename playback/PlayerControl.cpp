// The controlling side of playback, run on the user interface's thread.
#include "playback/PlayerControl.h"

#include "editing/AudioDocument.h"
#include "formats/IPromptSink.h"
#include "playback/PlayerRunningLock.h"
#include "playback/PlayerThread.h"
#include "formats/MessageCatalogues.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <system_error>
#include <thread>

namespace {

constexpr int kWaitPolls = 100;
constexpr auto kPollInterval = std::chrono::milliseconds(50);

int64_t Duration(const std::vector<Fragment>& fragments) {
    return std::accumulate(fragments.begin(), fragments.end(), int64_t{0},
                           [](int64_t sum, const Fragment& f) { return sum + f.length; });
}

// The handshake: a running player holds PlayerRunningLock. The thread's own flag also counts,
// so a body that ends between two polls is not mistaken for one that never started.
bool WaitForStart(const PlayerThread& thread) {
    for (int i = 0; i < kWaitPolls; ++i) {
        {
            std::unique_lock probe(PlayerRunningLock(), std::try_to_lock);
            if (!probe.owns_lock() || thread.HasStarted())
                return true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return thread.HasStarted();
}

}  // namespace

PlayerControl::PlayerControl(IPromptSink* prompt) : m_prompt(prompt) {}

PlayerControl::~PlayerControl() { Stop(); }

bool PlayerControl::SetDocument(const AudioDocument* document) {
    if (!document)
        return false;
    m_document = document;
    return true;
}

bool PlayerControl::IsPlayable(const std::vector<Fragment>& fragments, int64_t ms) {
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
    const int64_t position = std::clamp<int64_t>(ms, 0, std::max<int64_t>(0, duration));
    const bool wasPlaying = IsPlaying();
    Stop();
    m_startMs = position;
    return wasPlaying ? Play() : position;
}

int64_t PlayerControl::Play() {
    if (!m_document)
        return -1;
    Stop();
    std::vector<Fragment> fragments = m_document->Fragments();
    if (!IsPlayable(fragments, m_startMs)) {
        m_startMs = 0;
        if (!IsPlayable(fragments, 0))
            return -1;
    }
    auto thread =
        std::make_shared<PlayerThread>(std::move(fragments), m_startMs, m_volume, m_prompt);
    m_thread = thread;
    try {
        std::thread([thread] { thread->Run(); }).detach();
    } catch (const std::system_error&) {
        m_thread.reset();
        if (m_prompt)
            m_prompt->ShowError(Tr("Unable to create a player thread."));
        return -1;
    }
    if (!WaitForStart(*thread)) {
        if (m_prompt)
            m_prompt->ShowError(Tr("Unable to start a player thread."));
        return -1;
    }
    const std::string openError = thread->OpenError();
    if (!openError.empty()) {
        if (m_prompt)
            m_prompt->ShowError(openError);
        return -1;
    }
    return m_startMs;
}

void PlayerControl::Stop() {
    if (!m_thread)
        return;
    m_thread->RequestStop();
    for (int i = 0; i < kWaitPolls && m_thread->IsRunning(); ++i)
        std::this_thread::sleep_for(kPollInterval);
    if (!m_thread->IsRunning())
        m_thread.reset();
}

bool PlayerControl::IsPlaying() const { return m_thread && m_thread->IsRunning(); }

int64_t PlayerControl::GetPosition() const {
    return IsPlaying() ? m_thread->GetPosition() : -1;
}

void PlayerControl::SetVolume(double volume) {
    m_volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (m_thread)
        m_thread->SetVolume(m_volume);
}
