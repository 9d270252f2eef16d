#pragma once
// Everything the program remembers between runs. Loaded once at start-up; every setter writes the
// whole set back at once, so there is nothing to save at exit.
#include "app/AutostartEntry.h"
#include "recording/RecordingSettings.h"

#include <string>

// Where the settings of one user live.
struct SettingsLocation {
    std::string settingsFile;   // $XDG_CONFIG_HOME/cadenzo/settings.ini
    std::string autostartFile;  // $XDG_CONFIG_HOME/autostart/cadenzo.desktop
    std::string program;        // full path of the running program, started by the autostart entry

    static SettingsLocation ForCurrentUser();
};

class AppSettings {
public:
    AppSettings();
    explicit AppSettings(SettingsLocation location);

    // Takes the stored values in their fixed order up to the first one that is missing or cannot
    // be read; that one and all later ones keep their defaults, and the whole set is then written
    // back. Returns whether everything was found.
    bool Load();
    // Writes every value, then creates or removes the autostart entry. Returns whether the
    // settings file was written; the autostart entry's outcome is not part of the result.
    bool Save();

    double GetVolume() const { return m_volume; }
    bool GetNeverShowOpenResultDialog() const { return m_neverShowOpenResultDialog; }
    bool GetOpenResult() const { return m_openResult; }
    bool IsFirstStart() const { return m_firstStart; }
    const std::string& GetSplitFolder() const { return m_splitFolder; }
    bool GetRunAtStartup() const { return m_runAtStartup; }
    bool GetCloseToTray() const { return m_closeToTray; }
    bool GetShowHelpText() const { return m_showHelpText; }
    // Outputs get the frames their cuts need to decode cleanly (the output writer's seamless cuts).
    bool GetSeamlessCuts() const { return m_seamlessCuts; }
    const RecordingSettings& GetRecordingSettings() const { return m_recording; }
    const SettingsLocation& GetLocation() const { return m_location; }

    // Each setter stores its value and saves the whole set.
    void SetVolume(double volume);
    void SetNeverShowOpenResultDialog(bool value);
    void SetOpenResult(bool value);
    void SetSplitFolder(const std::string& folder);
    void SetRecordingSettings(const RecordingSettings& recording);
    void SetRunAtStartup(bool value);
    void SetCloseToTray(bool value);
    void SetShowHelpText(bool value);
    void SetSeamlessCuts(bool value);

private:
    AutostartEntry Autostart() const;

    SettingsLocation m_location;
    double m_volume = 0.75;
    bool m_neverShowOpenResultDialog = false;
    bool m_openResult = true;
    bool m_firstStart = true;
    std::string m_splitFolder;
    bool m_runAtStartup = false;
    bool m_closeToTray = false;
    bool m_showHelpText = true;
    bool m_seamlessCuts = true;
    RecordingSettings m_recording;
};
