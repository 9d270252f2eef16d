#pragma once
// Asks for the number of seconds of silence to insert. Created once and reused, so the box keeps
// the last value between uses.
#include "ui/SkinnedDialog.h"

class SpecInputBox;

class SilenceDlg : public SkinnedDialog {
public:
    static constexpr wxWindowID kOkId = 243;
    static constexpr wxWindowID kCancelId = 244;
    static constexpr wxWindowID kSecondsId = 264;

    SilenceDlg(wxWindow* parent, int initialSeconds = 1);

    // Puts the focus into the box with its text selected and runs modally. Returns the box read as
    // a whole number after Ok or Enter (-1 when it is not one), and -1 after Cancel or Escape.
    int ShowModal() override;

    SpecInputBox* GetSecondsBox() const { return m_seconds; }

protected:
    void RenderTexts(wxDC& dc) override;

private:
    void EndWithSeconds();

    SpecInputBox* m_seconds;
};
