// The main window's recording side: the level control's two uses (playback volume, recording
// level).
#include "app/AppSettings.h"
#include "app/SplitAppFrame.h"
#include "recording/Recorder.h"
#include "ui/VolumeCtrl.h"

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
