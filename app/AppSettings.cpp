/*
 * Loads and saves the program's settings through a SettingsFile at the user's config location, and
 * keeps the autostart entry in step with the run-at-start-up flag. Load reads keys in a fixed
 * order through OrderedReader, which stops accepting values at the first missing or unreadable
 * one. A load that misses anything writes the full set straight back. Save writes every key, then
 * creates or removes the autostart entry, and each setter changes one value and calls Save.
 */
#include "app/AppSettings.h"

#include "app/SettingsFile.h"
#include "app/UserFolders.h"

#include <array>
#include <charconv>
#include <cmath>
#include <unistd.h>

namespace {

std::string RunningProgram() {
    std::array<char, 4096> buffer{};
    // readlink does not end the text with a null, so the returned length bounds the string; on
    // failure the program path is empty.
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

// The volume is kept as text: up to 6 significant digits in the C locale's format, as printf's
// "%g" writes it, whatever locale the program runs in.
std::string VolumeText(double volume) {
    std::array<char, 64> buffer{};
    // General format with precision 6 matches "%g": 0.75 gives "0.75" and 1.0/3 gives "0.333333".
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), volume,
                                std::chars_format::general, 6);
    return std::string(buffer.data(), result.ptr);
}

// A text that is not a finite number gives no volume.
bool ParseVolume(const std::string& text, double* volume) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "0.5x" stops at the x and is refused, and "inf" or "nan"
    // parse but are not finite, so they are refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return false;
    *volume = value;
    return true;
}

// Reads the values in their fixed order; a value counts only while every earlier one was found.
class OrderedReader {
public:
    explicit OrderedReader(const SettingsFile& file) : m_file(file) {}

    void Text(const char* name, std::string* field) {
        std::string value;
        if (Found(m_file.ReadText(name, &value)))
            *field = value;
    }
    void Number(const char* name, int32_t* field) {
        int32_t value = 0;
        if (Found(m_file.ReadNumber(name, &value)))
            *field = value;
    }
    void Flag(const char* name, bool* field) {
        int32_t value = 0;
        if (Found(m_file.ReadNumber(name, &value)))
            *field = value != 0;
    }
    bool AllFound() const { return m_allFound; }

private:
    // Once one read fails, m_allFound stays false, and every later value is dropped even when its
    // own read succeeds.
    bool Found(bool read) {
        m_allFound = m_allFound && read;
        return m_allFound;
    }
    const SettingsFile& m_file;
    bool m_allFound = true;
};

}  // namespace

SettingsLocation SettingsLocation::ForCurrentUser() {
    std::string config = UserConfigHome();
    return {config + "/cadenzo/settings.ini", config + "/autostart/cadenzo.desktop", RunningProgram()};
}

AppSettings::AppSettings() : AppSettings(SettingsLocation::ForCurrentUser()) {}

AppSettings::AppSettings(SettingsLocation location) : m_location(std::move(location)) {}

AutostartEntry AppSettings::Autostart() const {
    return AutostartEntry(m_location.autostartFile, m_location.program);
}

bool AppSettings::Load() {
    // Built from an empty location, this object only supplies the member defaults and touches no
    // files.
    const AppSettings defaults{SettingsLocation{}};
    SettingsFile file;
    file.Load(m_location.settingsFile);
    OrderedReader read(file);

    read.Text("SplitFolder", &m_splitFolder);
    std::string volume;
    read.Text("Volume", &volume);
    // If SplitFolder or Volume is missing, the volume resets to its default; a split folder that
    // was already read still stays.
    if (!read.AllFound())
        m_volume = defaults.m_volume;
    else
        ParseVolume(volume, &m_volume);  // a text that is not a number keeps the current volume
    read.Flag("NeverShowORDlg", &m_neverShowOpenResultDialog);
    if (!read.AllFound())
        m_neverShowOpenResultDialog = defaults.m_neverShowOpenResultDialog;
    read.Flag("OpenResult", &m_openResult);
    if (!read.AllFound())
        m_openResult = defaults.m_openResult;
    read.Number("BitRate", &m_recording.bitRate);
    read.Text("InputDeviceName", &m_recording.inputDeviceName);
    read.Number("RecordFormat", &m_recording.recordFormat);
    read.Flag("IsStereoMixLine", &m_recording.isStereoMixLine);
    read.Text("InputLineName", &m_recording.inputLineName);
    read.Number("RecordSampleRate", &m_recording.recordSampleRate);
    read.Number("PreRecordLength", &m_recording.preRecordLength);
    read.Flag("UsePreRecording", &m_recording.usePreRecording);
    read.Number("RecordLevel", &m_recording.recordLevel);
    read.Flag("SkipSilence", &m_recording.skipSilence);
    int32_t firstStartMarker = 0;
    read.Number("FirstStart", &firstStartMarker);
    // The stored value of FirstStart is ignored. Save always writes it, so its absence, or any
    // earlier missing key, marks a first start.
    m_firstStart = !read.AllFound();

    // Run at start-up comes from whether the autostart entry exists, not from the settings file.
    m_runAtStartup = Autostart().Exists();

    bool closeToTray = false;
    read.Flag("CloseToTray", &closeToTray);
    // A missing key gives false for CloseToTray and true for ShowHelpText and SeamlessCuts.
    m_closeToTray = read.AllFound() && closeToTray;
    bool showHelpText = true;
    read.Flag("ShowHelpText", &showHelpText);
    m_showHelpText = !read.AllFound() || showHelpText;
    bool seamlessCuts = true;
    read.Flag("SeamlessCuts", &seamlessCuts);
    m_seamlessCuts = !read.AllFound() || seamlessCuts;

    // Writing back adds the missing keys so the next load finds them. Because m_runAtStartup
    // mirrors the entry, an existing entry is rewritten rather than removed.
    if (!read.AllFound())
        Save();
    return read.AllFound();
}

bool AppSettings::Save() {
    SettingsFile file;
    file.WriteText("SplitFolder", m_splitFolder);
    file.WriteText("Volume", VolumeText(m_volume));
    file.WriteNumber("NeverShowORDlg", m_neverShowOpenResultDialog ? 1 : 0);
    file.WriteNumber("OpenResult", m_openResult ? 1 : 0);
    file.WriteNumber("BitRate", m_recording.bitRate);
    file.WriteText("InputDeviceName", m_recording.inputDeviceName);
    file.WriteNumber("RecordFormat", m_recording.recordFormat);
    file.WriteNumber("IsStereoMixLine", m_recording.isStereoMixLine ? 1 : 0);
    file.WriteText("InputLineName", m_recording.inputLineName);
    file.WriteNumber("RecordSampleRate", m_recording.recordSampleRate);
    file.WriteNumber("PreRecordLength", m_recording.preRecordLength);
    file.WriteNumber("UsePreRecording", m_recording.usePreRecording ? 1 : 0);
    file.WriteNumber("RecordLevel", m_recording.recordLevel);
    file.WriteNumber("SkipSilence", m_recording.skipSilence ? 1 : 0);
    // Always 1, so any file written here makes later loads see a start that is not the first.
    file.WriteNumber("FirstStart", 1);
    file.WriteNumber("CloseToTray", m_closeToTray ? 1 : 0);
    file.WriteNumber("ShowHelpText", m_showHelpText ? 1 : 0);
    file.WriteNumber("SeamlessCuts", m_seamlessCuts ? 1 : 0);
    // The autostart step below runs even when storing the settings failed.
    bool stored = file.Store(m_location.settingsFile);

    AutostartEntry autostart = Autostart();
    // Create replaces the whole entry, so its Exec line follows the program's current path.
    if (m_runAtStartup)
        autostart.Create();
    else
        autostart.Remove();
    return stored;
}

void AppSettings::SetVolume(double volume) {
    // Each setter saves at once, so changing several values writes the file and the autostart
    // entry once per call.
    m_volume = volume;
    Save();
}

void AppSettings::SetNeverShowOpenResultDialog(bool value) {
    m_neverShowOpenResultDialog = value;
    Save();
}

void AppSettings::SetOpenResult(bool value) {
    m_openResult = value;
    Save();
}

void AppSettings::SetSplitFolder(const std::string& folder) {
    m_splitFolder = folder;
    Save();
}

void AppSettings::SetRecordingSettings(const RecordingSettings& recording) {
    m_recording = recording;
    Save();
}

void AppSettings::SetRunAtStartup(bool value) {
    m_runAtStartup = value;
    Save();
}

void AppSettings::SetCloseToTray(bool value) {
    m_closeToTray = value;
    Save();
}

void AppSettings::SetShowHelpText(bool value) {
    m_showHelpText = value;
    Save();
}

void AppSettings::SetSeamlessCuts(bool value) {
    m_seamlessCuts = value;
    Save();
}
