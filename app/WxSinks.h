#pragma once
// The wxWidgets implementations of the engine's sinks. The toolkit is only ever called on the GUI
// thread: errors from other threads are queued to it, questions are asked only from it.
#include "formats/IProgressSink.h"
#include "formats/IPromptSink.h"
#include "app/AppEvents.h"
#include "playback/IPlayerListener.h"

#include <functional>

class wxEvtHandler;
class wxWindow;

// Message boxes captioned "Message", centred on their parent (the main frame when none is given);
// questions are warnings captioned "Cadenzo" whose default answer is No.
// ShowError from another thread returns at once; the box appears, centred on the main frame, when
// the GUI thread next handles its events. AskYesNo from another thread answers "No" without asking.
class WxPromptSink : public IPromptSink {
public:
    explicit WxPromptSink(wxWindow* parent = nullptr);
    void ShowError(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;

private:
    wxWindow* m_parent;
};

// Hands every value to a display (the progress dialog's bar) and lets the event loop run while
// long work holds the GUI thread, so windows keep painting.
class WxProgressSink : public IProgressSink {
public:
    explicit WxProgressSink(std::function<void(int64_t)> show = {});
    int64_t GetValue() const override { return m_value; }
    void SetValue(int64_t value) override;
    void Yield() override;

private:
    std::function<void(int64_t)> m_show;
    int64_t m_value = 0;
};

// Queues the player's news to a handler as wxEVT_PLAYBACK_NEWS events, so the handler hears of
// them on the GUI thread.
class WxPlayerListener : public IPlayerListener {
public:
    explicit WxPlayerListener(wxEvtHandler* target) : m_target(target) {}
    void OnPlaybackStarted(uint64_t playback, int64_t positionMs) override;
    void OnPlaybackFailed(uint64_t playback) override;
    void OnPlaybackEnded(uint64_t playback) override;

private:
    void Post(PlaybackNews news, uint64_t playback, int64_t positionMs);

    wxEvtHandler* m_target;
};
