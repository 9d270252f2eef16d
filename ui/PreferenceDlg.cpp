/*
 * A modal preferences dialog. The constructor builds the controls and LoadControls fills them from
 * m_settings. OnOk writes them back and ends with 1; Cancel ends with 0 and writes nothing. The
 * input list comes from the recorder at construction and is kept in m_inputs, index for index with
 * the choice's entries. ShowDesktop supplies the tray note and the hot-key text that RenderTexts
 * draws.
 */
#include "ui/PreferenceDlg.h"

#include "recording/Recorder.h"
#include "skin/SkinImages.h"
#include "ui/CompactChoice.h"
#include "ui/FilteredInputBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/PageFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dc.h>
#include <wx/translation.h>

#include <array>
#include <climits>

namespace {

const wxSize kSize(362, 330);
constexpr int kTitleStripHeight = 20;
const wxColour kTitleStrip(63, 69, 89);
constexpr int kLabelPoints = 8;
constexpr int kCaptionPoints = 10;
constexpr int kMsPerMinute = 60000;
// Pre-recording lengths taken from the minutes box: 1 .. kMaxMinutes - 1.
constexpr long kMaxMinutes = 100;

// The entries' numbers are read with LeadingInteger, e.g. "128 kbps" gives 128, to match them
// against the stored bit rate.
const std::array<const char*, 14> kBitrates{"320 kbps", "256 kbps", "224 kbps", "192 kbps", "160 kbps",
                                            "128 kbps", "112 kbps", "96 kbps",  "80 kbps",  "64 kbps",
                                            "56 kbps",  "48 kbps",  "40 kbps",  "32 kbps"};

// The number a text starts with (an optional sign, then digits), 0 when it starts with none; held
// within the range of long.
long LeadingInteger(const wxString& text) {
    // Examples: "-12abc" gives -12, "+7" gives 7, "abc" and "-" give 0.
    const bool negative = text.StartsWith("-");
    size_t i = negative || text.StartsWith("+") ? 1 : 0;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = static_cast<int>(text[i].GetValue() - '0');
        // This test is true exactly when value * 10 + digit would pass LONG_MAX. The value is then
        // clamped and stays clamped for later digits. A negative text gives -LONG_MAX.
        value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
    }
    return negative ? -value : value;
}

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

} // namespace

PreferenceDlg::PreferenceDlg(wxWindow* parent, const wxColour& textColour, const AppSettings& settings,
                             Recorder* recorder)
    : SkinnedDialog(parent, wxID_ANY, kSize), m_settings(settings), m_textColour(textColour) {
    SetName("Preferences");
    // Without a recorder the list stays empty and the input choice has no entries.
    if (recorder)
        m_inputs = recorder->ListInputs();
    wxArrayString inputTexts;
    for (const CaptureInput& input : m_inputs)
        inputTexts.Add(FromUtf8(input.text));
    // Entry i of the choice is m_inputs[i], since the texts were added in the same order.
    m_input = new CompactChoice(this, kInputId, wxPoint(25, 45), wxSize(310, 20), inputTexts);
    wxArrayString bitrateTexts;
    for (const char* bitrate : kBitrates)
        bitrateTexts.Add(bitrate);
    m_bitrate = new CompactChoice(this, kBitrateId, wxPoint(25, 88), wxSize(80, 20), bitrateTexts);
    m_usePreRecording = new wxCheckBox(this, kUsePreRecordingId, wxString(), wxPoint(25, 125));
    m_minutes = new SpecInputBox(this, kMinutesId, wxString(), wxPoint(154, 122), wxSize(30, 20));
    m_minutes->SetMode(SpecInputBox::kNumber);
    m_skipSilence = new wxCheckBox(this, kSkipSilenceId, wxString(), wxPoint(25, 150));
    m_openResult = new wxCheckBox(this, kOpenResultId, wxString(), wxPoint(25, 175));
    m_closeToTray = new wxCheckBox(this, kCloseToTrayId, wxString(), wxPoint(25, 200));
    m_runAtStartup = new wxCheckBox(this, kRunAtStartupId, wxString(), wxPoint(25, 225));
    m_seamlessCuts = new wxCheckBox(this, kSeamlessCutsId, wxString(), wxPoint(25, 250));

    const wxSize size = GetClientSize();
    FlickFreeButton* cancel = AddButton(kCancelId, wxPoint(size.x - 103, size.y - 32),
                                        skin_button_cancel_normal, skin_button_cancel_pressed);
    AddButton(kOkId, cancel->GetPosition() - wxPoint(107, 0), skin_button_ok_normal, skin_button_ok_pressed)
        ->SetDefault();
    SetAffirmativeId(kOkId);
    SetEscapeId(kCancelId);
    Bind(wxEVT_BUTTON, &PreferenceDlg::OnOk, this, kOkId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(0); }, kCancelId);
    // The minutes box is editable only while pre-recording is checked.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_minutes->Enable(m_usePreRecording->IsChecked()); },
         kUsePreRecordingId);
    LoadControls();
}

void PreferenceDlg::LoadControls() {
    const RecordingSettings& recording = m_settings.GetRecordingSettings();
    int input = wxNOT_FOUND;
    // A stereo-mix entry is looked for only at the front of the list. If the stored setting asks
    // for it and it is there, entry 0 is chosen. Otherwise the first other entry whose device and
    // line names match is chosen. With no match the choice stays without a selection.
    const bool whatYouHearListed = !m_inputs.empty() && m_inputs.front().isStereoMixLine;
    if (whatYouHearListed && recording.isStereoMixLine) {
        input = 0;
    } else {
        for (size_t i = 0; i < m_inputs.size() && input == wxNOT_FOUND; ++i)
            if (!m_inputs[i].isStereoMixLine && m_inputs[i].deviceName == recording.inputDeviceName &&
                m_inputs[i].lineName == recording.inputLineName)
                input = static_cast<int>(i);
    }
    m_input->SetSelection(input);

    // The stored length in ms is shown as whole minutes, truncated: 150000 shows "2".
    m_minutes->ChangeValue(wxString::Format("%d", recording.preRecordLength / kMsPerMinute));
    int bitrate = wxNOT_FOUND;
    // A stored rate that is not in the list leaves no selection, and OnOk then keeps the stored
    // rate.
    for (size_t i = 0; i < kBitrates.size() && bitrate == wxNOT_FOUND; ++i)
        if (LeadingInteger(kBitrates[i]) == recording.bitRate)
            bitrate = static_cast<int>(i);
    m_bitrate->SetSelection(bitrate);

    m_usePreRecording->SetValue(recording.usePreRecording);
    m_minutes->Enable(recording.usePreRecording);
    m_skipSilence->SetValue(recording.skipSilence);
    m_openResult->SetValue(m_settings.GetOpenResult());
    m_closeToTray->SetValue(m_settings.GetCloseToTray());
    m_runAtStartup->SetValue(m_settings.GetRunAtStartup());
    m_seamlessCuts->SetValue(m_settings.GetSeamlessCuts());
}

void PreferenceDlg::ShowDesktop(const wxString& trayMissing, const wxString& hotKeyRoute) {
    // Shown in parentheses after the close-to-tray label.
    m_trayReason = trayMissing.empty() ? wxString() : "(" + trayMissing + ")";
    // A window closed to a tray that is not there could not come back; a stored choice stays.
    m_closeToTray->Enable(trayMissing.empty() || m_closeToTray->IsChecked());
    m_hotKeyRoute = hotKeyRoute;
    Refresh();
}

void PreferenceDlg::OnOk(wxCommandEvent&) {
    m_settings.SetOpenResult(m_openResult->IsChecked());
    m_settings.SetCloseToTray(m_closeToTray->IsChecked());
    m_settings.SetRunAtStartup(m_runAtStartup->IsChecked());
    m_settings.SetSeamlessCuts(m_seamlessCuts->IsChecked());

    RecordingSettings recording = m_settings.GetRecordingSettings();
    // A device entry stores its names and turns stereo mix off. Otherwise, if the selected text
    // equals kWhatYouHear, stereo mix is turned on. With no selection, the stored input stays as
    // it is.
    const int input = m_input->GetSelection();
    if (input != wxNOT_FOUND && !m_inputs[input].isStereoMixLine) {
        recording.inputDeviceName = m_inputs[input].deviceName;
        recording.inputLineName = m_inputs[input].lineName;
        recording.isStereoMixLine = false;
    } else if (m_input->GetStringSelection() == kWhatYouHear) {
        recording.isStereoMixLine = true;
    }
    const int bitrate = m_bitrate->GetSelection();
    if (bitrate != wxNOT_FOUND)
        recording.bitRate = static_cast<int32_t>(LeadingInteger(kBitrates[bitrate]));
    // Only 1..99 minutes replace the stored length, e.g. "5" gives 300000 ms. An empty box, 0, a
    // negative number or 100 and above keep the old length.
    const long minutes = LeadingInteger(m_minutes->GetValue());
    if (minutes > 0 && minutes < kMaxMinutes)
        recording.preRecordLength = static_cast<int32_t>(minutes * kMsPerMinute);
    // Only a value of 0 switches pre-recording off here. An empty box or "0" does it even when the
    // box is checked. An out-of-range value such as 150 keeps it on with the old length.
    recording.usePreRecording = minutes != 0 && m_usePreRecording->IsChecked();
    recording.skipSilence = m_skipSilence->IsChecked();
    m_settings.SetRecordingSettings(recording);
    EndModal(1);
}

// Order matters: the panel fill first, then the title strip 2 px in, then the frame drawn over
// both.
void PreferenceDlg::RenderFrame(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(SkinColours::kPanel));
    dc.DrawRectangle(wxRect(size));
    dc.SetBrush(wxBrush(kTitleStrip));
    dc.DrawRectangle(wxRect(2, 2, size.x - 4, kTitleStripHeight));
    PaintPanelFrame(dc, *this);
}

void PreferenceDlg::RenderTexts(wxDC& dc) {
    DrawText(dc, _("Preferences"), wxPoint(10, 4), kCaptionPoints, true, 0, m_textColour);
    const wxString closeToTray = _("Close to tray");
    // Label positions follow the controls: checkbox texts at x 45 beside the boxes at x 25, on the
    // same rows.
    const std::pair<wxString, wxPoint> labels[] = {
        {_("Input device"), {26, 30}},
        {_("Recording bitrate"), {26, 73}},
        {_("Use Pre-recording"), {45, 125}},
        {_("min"), {191, 125}},
        {_("Skip silence during recording"), {45, 150}},
        {_("Open results after split or join"), {45, 175}},
        {m_trayReason.empty() ? closeToTray : closeToTray + " " + m_trayReason, {45, 200}},
        // The autostart entry starts the program with the desktop session.
        {_("Run at startup"), {45, 225}},
        {_("Seamless cuts"), {45, 250}},
    };
    for (const auto& [text, position] : labels)
        DrawText(dc, text, position, kLabelPoints, true, 0, m_textColour);
    // Kept to the client width less 26 px on each side, matching the left margin.
    DrawText(dc, m_hotKeyRoute, wxPoint(26, 275), kLabelPoints, false, GetClientSize().x - 52, m_textColour);
}
