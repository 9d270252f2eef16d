#pragma once
// Asks whether the files a split or a join wrote are to be opened, and whether to remember the
// answer.
#include "ui/SkinnedDialog.h"

class wxCheckBox;

class OpenResultDlg : public SkinnedDialog {
public:
    static constexpr wxWindowID kYesId = 210;
    static constexpr wxWindowID kNoId = 211;
    static constexpr wxWindowID kRememberId = 212;

    explicit OpenResultDlg(wxWindow* parent);

    // Read after ShowModal (which returns 0 for either answer): Yes (or Enter) gives true, No (or
    // Escape) false.
    bool GetAnswer() const { return m_answer; }
    bool IsRememberChecked() const;

protected:
    void RenderTexts(wxDC& dc) override;

private:
    void Answer(bool yes);

    wxCheckBox* m_remember;
    bool m_answer = true;
};
