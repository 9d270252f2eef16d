#pragma once
// Where the stored recording settings meet the devices present: run at start and after the
// preferences were confirmed.
class AppSettings;
class Recorder;
class wxWindow;

// Hands the stored recording settings to the recorder (which may replace a device or line that is
// gone and starts the pre-recording capture when that is on) and stores back what it made of
// them. The recorder's messages appear over parent.
void ApplyStoredRecorderSettings(Recorder& recorder, AppSettings& settings, wxWindow* parent);
