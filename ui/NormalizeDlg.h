#pragma once
// Sets the volume change of a normalize: a level slider in dB, automatic level detection and
// whether the change applies to all open files. Modeless; its parent (the main frame) disables
// itself while the dialog is shown and follows the dialog's events to preview the change.
#include "ui/SkinnedDialog.h"

class wxCheckBox;
class SilenceDurationSlider;

// Sent to the parent with the dialog's window id. Value 1: the preview is to be updated (the dialog
// was shown or hidden, the slider moved or a box was clicked); value 0: the preview ends.
wxDECLARE_EVENT(wxEVT_NORMALIZE_PREVIEW, wxCommandEvent);
// Sent to the parent with the dialog's window id: value 1 after Ok, 0 after Cancel.
wxDECLARE_EVENT(wxEVT_NORMALIZE_CLOSED, wxCommandEvent);

class NormalizeDlg : public SkinnedDialog {
public:
    static constexpr wxWindowID kId = 263;
    static constexpr wxWindowID kApplyToAllId = 261;
    static constexpr wxWindowID kAutoDetectId = 262;
    static constexpr wxWindowID kSliderId = 260;
    static constexpr wxWindowID kOkId = 243;
    static constexpr wxWindowID kCancelId = 244;

    explicit NormalizeDlg(wxWindow* parent);

    int GetLevelDb() const;
    void SetLevelDb(int level);
    bool IsAutoDetect() const;
    bool IsApplyToAll() const;

    SilenceDurationSlider* GetSlider() const { return m_slider; }

protected:
    void RenderTexts(wxDC& dc) override;

private:
    void Finish(bool applied);
    void SendToParent(const wxEventType& type, int value);
    void OnLeftDown(wxMouseEvent& event);

    wxCheckBox* m_autoDetect;
    wxCheckBox* m_applyToAll;
    SilenceDurationSlider* m_slider;
};
