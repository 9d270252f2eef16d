/*
 * Copies the stored recording settings, lets the recorder adjust them with messages over parent,
 * then stores the adjusted copy.
 */
#include "app/ApplyStoredRecorderSettings.h"

#include "app/AppSettings.h"
#include "app/WxSinks.h"
#include "recording/Recorder.h"

void ApplyStoredRecorderSettings(Recorder& recorder, AppSettings& settings, wxWindow* parent) {
    RecordingSettings applied = settings.GetRecordingSettings();
    WxPromptSink prompt(parent);
    ApplyRecorderSettings(recorder, applied, &prompt);
    settings.SetRecordingSettings(applied);
}
