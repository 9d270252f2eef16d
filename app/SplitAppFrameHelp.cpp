// The main window's Help menu: the user guide, the support page and the About box.
#include "app/AboutDlg.h"
#include "app/CommandTable.h"
#include "app/KeyboardReturn.h"
#include "app/SplitAppFrame.h"
#include "app/UserGuide.h"
#include "app/WxSinks.h"
#include "ui/GraphView.h"

#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/utils.h>

// The menu item and the toolkit's standard help button both lead to OnHelp.
void SplitAppFrame::BindHelpCommands() {
    Bind(wxEVT_MENU, &SplitAppFrame::OnHelp, this, ID_HELP);
    // The toolkit's standard help button.
    Bind(wxEVT_BUTTON, &SplitAppFrame::OnHelp, this, wxID_HELP);
    Bind(wxEVT_MENU, &SplitAppFrame::OnSupport, this, ID_SUPPORT);
    Bind(wxEVT_MENU, &SplitAppFrame::OnAbout, this, ID_ABOUT);
}

void SplitAppFrame::OnHelp(wxCommandEvent&) {
    const wxString page = UserGuidePage();
    // An empty page and a browser that fails to open both end in the same error. The page is
    // opened through a file URL.
    if (page.empty() || !wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(page))))
        WxPromptSink(this).ShowError(_("Unable to open help file.").utf8_string());
}

void SplitAppFrame::OnSupport(wxCommandEvent&) {
    const wxString address = SupportPageAddress();
    // An empty address does nothing, and a failed launch is not reported.
    if (!address.empty())
        wxLaunchDefaultBrowser(address);
}

void SplitAppFrame::OnAbout(wxCommandEvent&) {
    KeyboardReturn keyboard(this, m_view);
    AboutDlg dialog(this);
    dialog.ShowModal();
}
