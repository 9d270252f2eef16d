// The Preferences dialog as it opens with the default settings, its input list filled from the
// sound server.
#include "Screenshots.h"
#include "app/AppSettings.h"
#include "recording/Recorder.h"
#include "ui/PreferenceDlg.h"
#include "ui/SkinColours.h"

#include <wx/frame.h>

namespace {

const ShotRegistration kPreferences("preferences_dialog", [](wxFrame* host) {
    // Only showing the dialog writes nothing, so the settings' location is never used.
    const AppSettings settings(SettingsLocation{"unused/settings.ini", "unused/cadenzo.desktop", "cadenzo"});
    Recorder recorder;
    return new PreferenceDlg(host, SkinColours::kText, settings, &recorder);
});

} // namespace
