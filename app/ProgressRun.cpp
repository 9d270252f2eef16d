/*
 * Creates the Progress dialog without a parent, gets its sink once, and destroys the dialog when
 * the run ends.
 */
#include "app/ProgressRun.h"

#include "ui/Progress.h"

ProgressRun::ProgressRun(const wxString& title, int64_t range, bool show)
    : m_dialog(new Progress(nullptr, wxSize(268, 23), range)), m_sink(m_dialog->MakeSink()) {
    m_dialog->SetTitle(title);
    m_dialog->SetName("panel");
    m_dialog->Centre(wxBOTH);
    if (show)
        m_dialog->Show();
}

ProgressRun::~ProgressRun() { m_dialog->Destroy(); }
