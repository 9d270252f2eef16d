// Shots of the small dialogs as they open.
#include "Screenshots.h"
#include "ui/NormalizeDlg.h"
#include "ui/OpenResultDlg.h"
#include "ui/Progress.h"
#include "ui/SilenceDurationSlider.h"
#include "ui/SilenceDlg.h"
#include "ui/UsePreRecordDlg.h"

#include <wx/checkbox.h>
#include <wx/frame.h>

namespace {

const ShotRegistration kSilence("dialog_silence",
                                [](wxFrame* host) { return new SilenceDlg(host); });
const ShotRegistration kOpenResult("dialog_open_result",
                                   [](wxFrame* host) { return new OpenResultDlg(host); });
const ShotRegistration kUsePreRecord("use_prerecord_dialog",
                                     [](wxFrame* host) { return new UsePreRecordDlg(host); });
const ShotRegistration kNormalize("dialog_normalize_auto", [](wxFrame* host) {
    auto* dialog = new NormalizeDlg(host);
    // The automatic variant keeps the dialog's default check boxes and shows -6 dB.
    dialog->SetLevelDb(-6);
    return dialog;
});
const ShotRegistration kNormalizeManual("dialog_normalize_manual", [](wxFrame* host) {
    auto* dialog = new NormalizeDlg(host);
    // The check boxes are found by id and cast, so those ids must name wxCheckBox windows in the
    // dialog.
    auto* autoDetect = static_cast<wxCheckBox*>(dialog->FindWindow(NormalizeDlg::kAutoDetectId));
    autoDetect->SetValue(false);
    static_cast<wxCheckBox*>(dialog->FindWindow(NormalizeDlg::kApplyToAllId))->SetValue(true);
    dialog->SetLevelDb(12);
    // SetValue on a check box sends no event, so the slider the manual mode would unlock is
    // enabled by hand.
    dialog->GetSlider()->Enable(true);
    return dialog;
});
const ShotRegistration kProgress("dialog_progress", [](wxFrame* host) {
    auto* progress = new Progress(host, wxSize(300, 40), 1000);
    // 500 of a range of 1000 shows the bar half full.
    progress->SetProgress(500, false);
    return progress;
});

} // namespace
