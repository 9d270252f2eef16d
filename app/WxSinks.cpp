#include "app/WxSinks.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

const char* const kCaption = "Message";

}  // namespace

WxPromptSink::WxPromptSink(wxWindow* parent) : m_parent(parent) {}

void WxPromptSink::ShowError(const std::string& text) {
    wxMessageBox(wxString::FromUTF8(text), kCaption, wxOK | wxCENTRE, m_parent);
}

bool WxPromptSink::AskYesNo(const std::string& question) {
    return wxMessageBox(wxString::FromUTF8(question), kCaption, wxYES_NO | wxCENTRE, m_parent) ==
           wxYES;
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
