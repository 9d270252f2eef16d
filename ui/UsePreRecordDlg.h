#pragma once
// Asked when a recording ends that began with pre-recorded sound: whether that sound, captured
// before the recording was started, is to be kept at the start of the recorded document.
#include "ui/SkinnedDialog.h"

class UsePreRecordDlg : public SkinnedDialog {
public:
    static constexpr wxWindowID kYesId = 210;
    static constexpr wxWindowID kNoId = 211;

    explicit UsePreRecordDlg(wxWindow* parent);

    // ShowModal returns 1 for Yes (or Enter) and 0 for No (or Escape).

protected:
    void RenderTexts(wxDC& dc) override;
};
