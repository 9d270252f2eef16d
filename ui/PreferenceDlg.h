#pragma once
// The Preferences dialog: the recording input, bitrate, pre-recording and silence skipping, and the
// application's open-results, close-to-tray, run-at-startup and seamless-cuts switches. It works on
// its own copy of the settings; after Ok the caller takes the copy over.
#include "app/AppSettings.h"
#include "recording/CaptureInputs.h"
#include "ui/SkinnedDialog.h"

#include <vector>

class Recorder;
class SpecInputBox;
class wxCheckBox;
class wxChoice;

class PreferenceDlg : public SkinnedDialog {
public:
    static constexpr wxWindowID kInputId = 231;
    static constexpr wxWindowID kBitrateId = 232;
    static constexpr wxWindowID kMinutesId = 233;
    static constexpr wxWindowID kUsePreRecordingId = 234;
    static constexpr wxWindowID kSkipSilenceId = 265;
    static constexpr wxWindowID kOpenResultId = 210;
    static constexpr wxWindowID kCloseToTrayId = 236;
    static constexpr wxWindowID kRunAtStartupId = 237;
    static constexpr wxWindowID kSeamlessCutsId = 266;
    static constexpr wxWindowID kOkId = 230;
    static constexpr wxWindowID kCancelId = 229;

    // The input list is built from the recorder's devices and lines (none without a recorder).
    PreferenceDlg(wxWindow* parent, const wxColour& textColour, const AppSettings& settings,
                  Recorder* recorder);

    // ShowModal gives 1 after Ok, 0 after Cancel. After Ok the copy holds the new values; Ok has
    // already saved them.
    const AppSettings& GetSettings() const { return m_settings; }
    // What the desktop offers: why there is no tray (empty when there is one: then "Close to tray"
    // is disabled, unless it is on, so that it can be switched off), and how the recording key
    // reaches the program, shown in a line below the switches.
    void ShowDesktop(const wxString& trayMissing, const wxString& hotKeyRoute);

protected:
    void RenderFrame(wxDC& dc) override;
    void RenderTexts(wxDC& dc) override;

private:
    void LoadControls();
    void OnOk(wxCommandEvent& event);

    AppSettings m_settings;
    wxColour m_textColour;
    std::vector<CaptureInput> m_inputs;
    wxChoice* m_input;
    wxChoice* m_bitrate;
    wxCheckBox* m_usePreRecording;
    SpecInputBox* m_minutes;
    wxCheckBox* m_skipSilence;
    wxCheckBox* m_openResult;
    wxCheckBox* m_closeToTray;
    wxCheckBox* m_runAtStartup;
    wxCheckBox* m_seamlessCuts;
    wxString m_trayReason;
    wxString m_hotKeyRoute;
};
