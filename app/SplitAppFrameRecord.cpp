// The main window's recording side: starting and stopping a recording, the growing document in
// the view while it runs, what happens when it ends, and the level control's two uses (playback
// volume, recording level).
#include "app/AppServices.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/SplitAppFrame.h"
#include "editing/DocumentEditor.h"
#include "formats/IFormatController.h"
#include "recording/Recorder.h"
#include "skin/SkinImages.h"
#include "ui/FileTagBox.h"
#include "ui/FlickFreeButton.h"
#include "ui/GraphView.h"
#include "ui/SetButtonImages.h"
#include "ui/UsePreRecordDlg.h"
#include "ui/VolumeCtrl.h"

#include <wx/menu.h>
#include <wx/translation.h>

#include <algorithm>

namespace {

constexpr int kRecordPeriodMs = 100;
// The zoom a recording starts with, in ms per pixel.
constexpr double kRecordingZoom = 100;
// While fewer columns than this lie after the visible window, the view keeps the growing end in
// sight.
constexpr int64_t kFollowEndColumns = 10;
// Loopback capture has no level of its own; the control shows this, disabled.
constexpr double kLoopbackLevel = 0.95;
constexpr int kBalloonMs = 3000;
const char* const kStopHint = wxTRANSLATE("Press Ctrl+Alt+R to stop recording");

}  // namespace

void SplitAppFrame::OnRecord(wxCommandEvent&) {
    if (m_recorder && m_recorder->IsRecording())
        StopRecordingAndShow();
    else
        StartRecording(false);
}

void SplitAppFrame::StartRecording(bool fromHotKey) {
    if (!m_recorder)
        return;
    if (m_recorder->IsRecording()) {
        if (fromHotKey)
            ShowBalloon(_("Recording already started"), wxGetTranslation(kStopHint), kBalloonMs);
        return;
    }
    // A recording stopped since the last tick is finished first: its end belongs to it.
    if (m_recordingSource) {
        m_recordTimer.Stop();
        RecordingEnded();
    }
    AudioDocument* document = OpenFile(std::string(), nullptr);
    if (!document) {
        m_services.prompt.ShowError(_("Unable to start recording. Error occured during empty file creation.").utf8_string());
        return;
    }
    if (m_currentEditor)
        m_currentEditor->SetZoom(kRecordingZoom);
    IFormatController* source = m_services.sources.CreateController(FormatKind::Mp3);
    if (!source) {
        m_services.prompt.ShowError(_("Unable to start recording. Error occured during empty file preparing.").utf8_string());
        return;
    }
    if (!m_recorder->StartRecording(source)) {
        // Nothing refers to the unused source: it goes, the empty document stays.
        m_services.sources.Release(source);
        m_services.prompt.ShowError(_("Unable to start recording. Perhaps there is no recording devices available, "
                                    "or in the settings selected inaccessible device.").utf8_string());
        return;
    }
    // Its "CZR" file goes with the last document that uses it, as other working files do.
    source->SetTemporary(true);
    m_recordingSource = source;
    const int64_t preRecorded = std::max<int32_t>(0, m_recorder->GetPreRecordedMs());
    document->AppendFragment(source, preRecorded, 0, false);
    ShowTrayRecording(true);
    SetRecordingLook(true);
    if (fromHotKey)
        ShowBalloon(_("Recording started"), wxGetTranslation(kStopHint), kBalloonMs);
    m_recordTimer.StartOnce(kRecordPeriodMs);
    SetRecordingUiMode(true);
}

void SplitAppFrame::StopRecordingAndShow() {
    if (m_recorder)
        m_recorder->StopRecording();
    BringForward();
}

void SplitAppFrame::StopRecordingWithBalloon() {
    StopRecordingAndShow();
    ShowBalloon(_("Recording stoped"), _("Press Ctrl+Alt+R to start recording"), kBalloonMs);
}

void SplitAppFrame::OnRecordTimer(wxTimerEvent&) {
    if (!m_recorder || !m_recorder->IsRecording()) {
        RecordingEnded();
        return;
    }
    if (IFormatController* source = m_recorder->GetController())
        FollowRecording(source);
    m_recordTimer.StartOnce(kRecordPeriodMs);
}

void SplitAppFrame::FollowRecording(IFormatController* source) {
    const auto duration = static_cast<int64_t>(source->CopyInfo().duration);
    for (size_t i = 0; i < m_services.documents.Count(); ++i) {
        AudioDocument* document = m_services.documents.At(i);
        std::vector<Fragment> fragments = document->Fragments();
        bool changed = false;
        for (Fragment& fragment : fragments) {
            const int64_t length = std::max<int64_t>(0, duration - fragment.start);
            if (fragment.source == source && fragment.length != length) {
                fragment.length = length;
                changed = true;
            }
        }
        if (changed)
            document->ReplaceFragments(std::move(fragments));
    }
    AudioDocument* shown = ShownDocument();
    if (!shown || !Uses(*shown, source))
        return;
    const int64_t columnsAfter = static_cast<int64_t>(
        (m_view->GetTotalLength() - m_view->GetViewStart() - m_view->GetVisibleLength()) / m_currentEditor->MsPerPixel());
    m_currentEditor->UpdateViewLength();
    if (columnsAfter < kFollowEndColumns) {
        m_view->SetViewStart(std::max<int64_t>(0, m_view->GetTotalLength() - m_view->GetVisibleLength()));
        m_currentEditor->RefreshPeaks(true, true);
    }
    RefreshFileRow();
    ReapplySplitMode();
}

void SplitAppFrame::RecordingEnded() {
    IFormatController* source = m_recordingSource;
    m_recordingSource = nullptr;
    ShowTrayRecording(false);
    SetRecordingUiMode(false);
    SetRecordingLook(false);
    // A document closed during the recording took its source with it.
    if (!source || !m_services.sources.Contains(source))
        return;
    // The recorder's thread has let go of the file: index what it wrote last.
    source->Refresh();
    const auto duration = static_cast<int64_t>(source->CopyInfo().duration);
    if (duration == 0 && m_recorder->CaptureFailed()) {
        m_services.prompt.ShowError(_("Unable to record. Perhaps there is no recording devices available, or in the "
                                    "settings selected inaccessible device.").utf8_string());
        return;
    }
    // The last ticks may have missed the end of the recording (the capture delivers what it
    // holds when it stops).
    FollowRecording(source);
    if (!m_recorder->GetSettings().usePreRecording || m_recorder->GetPreRecordedMs() <= 0)
        return;
    UsePreRecordDlg question(this);
    if (question.ShowModal() != 1)
        return;
    for (size_t i = 0; i < m_services.documents.Count(); ++i) {
        AudioDocument* document = m_services.documents.At(i);
        if (!Uses(*document, source))
            continue;
        document->ReplaceFragments({Fragment{source, 0, 0, duration}});
        if (document == ShownDocument()) {
            m_currentEditor->UpdateViewLength();
            m_view->SetCursorPosition(0);
            m_currentEditor->EnsureCursorVisible(false);
            m_currentEditor->RefreshPeaks(false, true);
            RefreshFileRow();
            ReapplySplitMode();
        }
        break;
    }
}

void SplitAppFrame::SetRecordingLook(bool recording) {
    static const SkinImage* const kRecord[4] = {&skin_tool_record_normal, &skin_tool_record_pressed,
                                                &skin_tool_record_hover, &skin_tool_record_disabled};
    SetSwitchLook(ID_RECORD, m_menus[1], recording, kRecord,
                  recording ? _("Stop Recording (Ctrl+Alt+R)") : _("Start Recording (Ctrl+Alt+R)"),
                  recording ? _("Stop Recording\tCtrl+Alt+R") : _("Start Recording\tCtrl+Alt+R"));

    if (!recording) {
        m_volumeCtrl->SetMode(VolumeCtrl::kPlayback);
        m_volumeCtrl->SetValue(m_settings.GetVolume());
        return;
    }
    m_volumeCtrl->SetMode(VolumeCtrl::kRecording);
    const RecordingSettings& settings = m_recorder->GetSettings();
    if (settings.isStereoMixLine) {
        m_volumeCtrl->SetValue(kLoopbackLevel);
        m_volumeCtrl->Enable(false);
    } else {
        m_volumeCtrl->SetValue(settings.recordLevel / 100.0);
    }
}

void SplitAppFrame::SetRecordingUiMode(bool recording) {
    const bool on = !recording;
    m_view->EnableCursor(on);
    m_view->EnableSelection(on);
    m_view->EnableCutLines(on);
    m_view->EnableContextMenu(on);
    if (recording) {
        m_tagPanel->Enable(false);
        if (m_currentEditor)
            m_currentEditor->SetViewSwitches(false);
        return;
    }
    if (AudioDocument* shown = ShownDocument())
        ShowTags(shown);
    for (size_t i = 0; i < m_services.documents.Count(); ++i)
        m_services.documents.At(i)->Editor()->SetViewSwitches(true);
}

void SplitAppFrame::OnVolumeChanged(wxCommandEvent&) {
    const double value = m_volumeCtrl->GetValue();
    if (m_recorder && m_recorder->IsRecording()) {
        const auto level = static_cast<int32_t>(value * 100);
        m_recorder->SetLevel(level);
        RecordingSettings recording = m_settings.GetRecordingSettings();
        recording.recordLevel = level;
        m_settings.SetRecordingSettings(recording);
    } else {
        m_player.SetVolume(value);
        m_settings.SetVolume(value);
    }
}
