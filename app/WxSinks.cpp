#include "app/WxSinks.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/translation.h>

namespace {

const char* const kCaption = wxTRANSLATE("Message");
const char* const kQuestionCaption = "Cadenzo";

}  // namespace

WxPromptSink::WxPromptSink(wxWindow* parent) : m_parent(parent) {}

void WxPromptSink::ShowError(const std::string& text) {
    const wxString message = wxString::FromUTF8(text);
    if (wxIsMainThread()) {
        wxMessageBox(message, wxGetTranslation(kCaption), wxOK | wxCENTRE, m_parent);
        return;
    }
    // The toolkit may not be called here: the GUI thread's event loop shows the box. The parent
    // may be gone by then, so the main frame is taken.
    if (wxTheApp)
        wxTheApp->CallAfter([message = message.Clone()] {
            wxMessageBox(message, wxGetTranslation(kCaption), wxOK | wxCENTRE, nullptr);
        });
}

bool WxPromptSink::AskYesNo(const std::string& question) {
    if (!wxIsMainThread())
        return false;
    // The questions risk something (replacing a file): Enter answers No.
    wxMessageDialog dialog(m_parent, wxString::FromUTF8(question), kQuestionCaption,
                           wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
    return dialog.ShowModal() == wxID_YES;
}

WxProgressSink::WxProgressSink(std::function<void(int64_t)> show) : m_show(std::move(show)) {}

void WxProgressSink::SetValue(int64_t value) {
    m_value = value;
    if (m_show)
        m_show(value);
}

void WxProgressSink::Yield() {
    // onlyIfNeeded: a nested yield from code already running inside one is skipped, not an error.
    if (wxTheApp)
        wxTheApp->Yield(true);
}

void WxPlayerListener::OnPlaybackStarted(uint64_t playback, int64_t positionMs) {
    Post(PlaybackNews::Started, playback, positionMs);
}

void WxPlayerListener::OnPlaybackFailed(uint64_t playback) { Post(PlaybackNews::Failed, playback, -1); }

void WxPlayerListener::OnPlaybackEnded(uint64_t playback) { Post(PlaybackNews::Ended, playback, -1); }

void WxPlayerListener::Post(PlaybackNews news, uint64_t playback, int64_t positionMs) {
    auto* event = new wxThreadEvent(wxEVT_PLAYBACK_NEWS);
    event->SetInt(static_cast<int>(news));
    event->SetExtraLong(static_cast<long>(playback));
    event->SetPayload(positionMs);
    m_target->QueueEvent(event);
}
