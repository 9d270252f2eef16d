#pragma once
// The application object: owns the program-wide services and runs start-up.
#include "app/AppSettings.h"
#include "recording/Recorder.h"

#include <wx/app.h>

#include <memory>
#include <optional>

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

    virtual AppSettings& GetSettings();

    SplitAppFrame* GetFrame() const { return m_frame; }
    Recorder& GetRecorder() { return m_recorder; }
    // Hands the stored recording settings to the recorder and stores back what it made of them.
    void ApplyRecorderSettings();
    // Closes the frame by force, as when the desktop session ends (query-end event, SIGTERM,
    // SIGHUP); GUI thread only.
    void EndSession();

private:
    // True when a running instance answered and was asked to show itself.
    bool AskRunningInstanceToShow() const;
    void OpenWelcomePage() const;
    void StartIpcServer();
    void OnQueryEndSession(wxCloseEvent& event);
    void OnFrameDestroyed(wxWindowDestroyEvent& event);

    AppSettings m_settings;
    // Declared after the settings: it stops a running recording before they go.
    Recorder m_recorder;
    SplitAppFrame* m_frame = nullptr;
    std::unique_ptr<IPCServer> m_ipcServer;
    bool m_silent = false;
    // Set when start-up ends before the main loop: the process's exit status.
    std::optional<int> m_earlyExitStatus;
};

wxDECLARE_APP(SplitApp);
