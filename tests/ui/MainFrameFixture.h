#pragma once
// The main window shown on the test display for one test, with the keyboard dispatcher in place as
// the application installs it, settings in a private folder, and helpers to open files, press keys,
// point into the waveform and answer file dialogs.
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/SplitAppFrame.h"
#include "recording/Recorder.h"
#include "support/TestSupport.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

// What the application object does for the real program: every key goes to the frame's
// dispatcher first.
class FrameKeys : public wxEventFilter {
public:
    explicit FrameKeys(SplitAppFrame* frame) : m_frame(frame) { wxEvtHandler::AddFilter(this); }
    ~FrameKeys() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override { return m_frame->FilterKey(event); }

private:
    SplitAppFrame* m_frame;
};

// One MP3 of 30 s tone with tags, made once for the whole program.
const std::string& TaggedMp3();

// Answers a file dialog with a path. The GTK file chooser takes a given path in the background, so
// the answer waits until the dialog reports it.
class ExpectFile : public wxExpectModalBase<wxFileDialog> {
public:
    explicit ExpectFile(const std::string& path) : m_path(wxString::FromUTF8(path)) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    wxString m_path;
};

// Once a dialog of type Dialog is shown (by the window under test, modal or not), brings it to the
// front and runs act on it inside the dialog's loop, so that act can drive it with real input.
template <class Dialog>
class WhenShown {
public:
    explicit WhenShown(std::function<void(Dialog&)> act) {
        m_timer.Bind(wxEVT_TIMER, [this, act](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsShown()) {
                    m_timer.Stop();
                    dialog->Raise();
                    PumpEvents(100);
                    act(*dialog);
                    m_acted = true;
                    return;
                }
        });
        m_timer.Start(50);
    }
    bool Acted() const { return m_acted; }

private:
    wxTimer m_timer;
    bool m_acted = false;
};

class MainFrameFixture : public ::testing::Test {
protected:
    // The window records with recorder (none: it has no recording feature).
    explicit MainFrameFixture(Recorder* recorder = nullptr);
    ~MainFrameFixture() override;

    void UpdateUi();
    bool MenuEnabled(int id);
    // Types the key as real input and lets the window handle it.
    void Key(int key, int modifiers = wxMOD_NONE);
    // A copy of from under name in the test's folder.
    std::string Copy(const std::string& from, const std::string& name);
    // Opens the file as the Open command does; the shown document afterwards.
    AudioDocument* Open(const std::string& path);
    // The screen point of the time in the waveform, halfway down.
    wxPoint ViewPoint(int64_t ms);
    // The window's keys typed right away, without a click into it first: Del removes a selection
    // of the shown document, Ctrl+Z brings it back, Space starts playing and stops it.
    void ExpectFrameKeysWork(const char* after);

    // Toolkit assertions (an expected dialog that never came) fail the test instead of stopping it.
    wxAssertHandler_t assertHandler;
    testsupport::TempDir dir;
    AppSettings settings;
    AppServices services;
    SplitAppFrame* frame;
    std::unique_ptr<FrameKeys> keys;
};
