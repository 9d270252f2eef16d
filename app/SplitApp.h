#pragma once
// The application object: owns the program-wide services and runs start-up.
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "recording/Recorder.h"

#include <wx/app.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class IPCServer;
class SplitAppFrame;

class SplitApp : public wxApp {
public:
    SplitApp();
    ~SplitApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;
    // The keyboard dispatcher of the main window.
    int FilterEvent(wxEvent& event) override;

    virtual AppSettings& GetSettings();

    SplitAppFrame* GetFrame() const { return m_frame; }
    Recorder& GetRecorder() { return m_recorder; }
    AppServices& GetServices() { return m_services; }
    // Hands the stored recording settings to the recorder and stores back what it made of them.
    void ApplyRecorderSettings();
    // Closes the frame by force, as when the desktop session ends (query-end event, SIGTERM,
    // SIGHUP); GUI thread only.
    void EndSession();

private:
    // True when a running instance answered and was asked to show itself.
    bool AskRunningInstanceToShow() const;
    // --toggle-recording: hands the toggle to the running instance; the exit status.
    int ToggleRecordingInRunningInstance() const;
    void OpenWelcomePage() const;
    void StartIpcServer();
    void OnQueryEndSession(wxCloseEvent& event);
    void OnFrameDestroyed(wxWindowDestroyEvent& event);

    AppSettings m_settings;
    // Declared after the settings: it stops a running recording before they go.
    Recorder m_recorder;
    AppServices m_services;
    SplitAppFrame* m_frame = nullptr;
    std::unique_ptr<IPCServer> m_ipcServer;
    bool m_silent = false;
    bool m_toggleRecording = false;
    // Files named on the command line, opened as if dropped on the window.
    std::vector<std::string> m_files;
    // Set when start-up ends before the main loop: the process's exit status.
    std::optional<int> m_earlyExitStatus;
};

wxDECLARE_APP(SplitApp);
