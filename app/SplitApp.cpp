#include "app/SplitApp.h"

#include "app/ActivationToken.h"
#include "app/ApplyStoredRecorderSettings.h"
#include "app/CommandLine.h"
#include "app/IPCServer.h"
#include "app/SplitAppFrame.h"
#include "app/Translations.h"
#include "app/UserGuide.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <csignal>
#include <cstdio>

namespace {

// A session ending on Linux: the desktop sends SIGTERM (or SIGHUP) instead of a query-end event.
// The toolkit calls this on the GUI thread, from its event loop.
void OnSessionEndSignal(int) { wxGetApp().EndSession(); }

}  // namespace

SplitApp::SplitApp() {
    Bind(wxEVT_QUERY_END_SESSION, &SplitApp::OnQueryEndSession, this);
}

// The IPC server goes first, so that its socket is gone before anything else is torn down.
SplitApp::~SplitApp() { m_ipcServer.reset(); }

AppSettings& SplitApp::GetSettings() { return m_settings; }

void SplitApp::OnInitCmdLine(wxCmdLineParser& parser) {
    parser.SetDesc(CommandLineTable());
    parser.SetSwitchChars("-");
}

bool SplitApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    m_silent = parser.Found("s");
    m_toggleRecording = parser.Found(kToggleRecordingSwitch);
    // Absolute, so that a running instance with another working folder finds them too.
    for (size_t i = 0; i < parser.GetParamCount(); ++i) {
        wxFileName name(parser.GetParam(i));
        name.MakeAbsolute();
        m_files.emplace_back(name.GetFullPath().utf8_str());
    }
    return true;
}

bool SplitApp::OnCmdLineHelp(wxCmdLineParser& parser) {
    parser.Usage();
    m_earlyExitStatus = 0;
    return true;
}

bool SplitApp::OnCmdLineError(wxCmdLineParser& parser) {
    parser.Usage();
    m_earlyExitStatus = kExitUsage;
    return true;
}

bool SplitApp::OnInit() {
    if (!wxApp::OnInit())
        return false;
    // Help and usage errors end start-up here, before the settings are read or written.
    if (m_earlyExitStatus)
        return true;
    wxLog::EnableLogging(false);
    LoadTranslations();
    if (m_toggleRecording) {
        m_earlyExitStatus = ToggleRecordingInRunningInstance();
        return true;
    }
    SetSignalHandler(SIGTERM, OnSessionEndSignal);
    SetSignalHandler(SIGHUP, OnSessionEndSignal);
    wxImage::AddHandler(new wxPNGHandler);
    SetAppName("Cadenzo");
    SetVendorName("Cadenzo");
    m_settings.Load();

    if (m_settings.GetCloseToTray() && AskRunningInstanceToShow()) {
        m_earlyExitStatus = 0;
        return true;
    }
    if (m_settings.IsFirstStart())
        OpenWelcomePage();
    m_silent = m_silent && m_settings.GetCloseToTray();

    m_frame = new SplitAppFrame(m_settings, m_services, &m_recorder);
    m_frame->Bind(wxEVT_DESTROY, &SplitApp::OnFrameDestroyed, this);
    m_frame->Centre(wxBOTH);
    if (!m_silent)
        m_frame->Show();
    StartIpcServer();
    ApplyRecorderSettings();
    if (!m_files.empty())
        m_frame->CallAfter([frame = m_frame, files = m_files] { frame->OpenWithProgress(files); });
    return true;
}

int SplitApp::FilterEvent(wxEvent& event) {
    if (m_frame) {
        const int handled = m_frame->FilterKey(event);
        if (handled != -1)
            return handled;
    }
    return wxApp::FilterEvent(event);
}

int SplitApp::OnRun() {
    if (m_earlyExitStatus)
        return *m_earlyExitStatus;
    return wxApp::OnRun();
}

int SplitApp::OnExit() {
    m_ipcServer.reset();
    return wxApp::OnExit();
}

bool SplitApp::AskRunningInstanceToShow() const {
    wxString endpoint = IpcEndpoint(kIpcService);
    // A socket left behind by an instance that was killed refuses the connection at once.
    if (endpoint.empty() || !::AskRunningInstanceToShow(endpoint, StartingActivationToken()))
        return false;
    if (!m_files.empty())
        HandFilesToRunningInstance(endpoint, m_files);
    return true;
}

int SplitApp::ToggleRecordingInRunningInstance() const {
    const wxString endpoint = IpcEndpoint(kIpcService);
    if (!endpoint.empty() && AskRunningInstanceToToggleRecording(endpoint))
        return 0;
    std::fputs(_("Cadenzo is not running.\n").utf8_str(), stderr);
    return kExitNotRunning;
}

void SplitApp::OpenWelcomePage() const {
    const wxString address = WelcomePageAddress();
    if (!address.empty())
        wxLaunchDefaultBrowser(address);
}

void SplitApp::StartIpcServer() {
    wxString endpoint = IpcEndpoint(kIpcService);
    if (endpoint.empty())
        return;
    auto server = std::make_unique<IPCServer>(m_frame);
    // An instance that cannot listen still runs; later starts then simply run beside it.
    if (server->Create(endpoint))
        m_ipcServer = std::move(server);
}

void SplitApp::ApplyRecorderSettings() { ApplyStoredRecorderSettings(m_recorder, m_settings, m_frame); }

void SplitApp::OnQueryEndSession(wxCloseEvent& event) {
    EndSession();
    event.Skip();
}

void SplitApp::EndSession() {
    // The session is ending: the frame closes by force, so close-to-tray cannot keep it. The main
    // loop then ends, and the services go with the application object (a running recording is
    // stopped, temporary files are removed); settings are never written at exit.
    if (m_frame)
        m_frame->Close(true);
}

void SplitApp::OnFrameDestroyed(wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == m_frame) {
        m_frame = nullptr;
        if (m_ipcServer)
            m_ipcServer->SetFrame(nullptr);
    }
    event.Skip();
}
