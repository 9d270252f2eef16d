/*
 * Tests for AppSettings: loading and saving an ini file of program settings, their defaults, what
 * happens when a value is missing, badly typed or damaged, how texts and the volume are written,
 * and the autostart desktop entry. Each test builds a SettingsLocation inside a fresh TempDir and
 * creates one or more AppSettings on it, often a second one to read back what the first one wrote.
 * Load returns true only when every value was found. After a failed load, the values from the
 * first missing one onward fall back to their defaults and the complete set is written back.
 * Written files are compared byte for byte with kDefaultFile or kCustomFile, so key order and
 * formatting matter.
 */
#include "app/AppSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using testsupport::ListFolder;
using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

namespace {

// The program path is only text that goes into the autostart entry's Exec line. No file needs to
// exist there.
SettingsLocation LocationIn(const TempDir& dir) {
    return {dir.File("config/cadenzo/settings.ini"), dir.File("config/autostart/cadenzo.desktop"),
            "/opt/cadenzo/bin/cadenzo"};
}

std::string ReadText(const std::string& path) {
    auto bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteAll(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The exact bytes a first run writes, in the order Save emits the keys.
const std::string kDefaultFile =
    "[Cadenzo]\n"
    "SplitFolder=\n"
    "Volume=0.75\n"
    "NeverShowORDlg=0\n"
    "OpenResult=1\n"
    "BitRate=256\n"
    "InputDeviceName=\n"
    "RecordFormat=0\n"
    "IsStereoMixLine=1\n"
    "InputLineName=\n"
    "RecordSampleRate=44100\n"
    "PreRecordLength=120000\n"
    "UsePreRecording=0\n"
    "RecordLevel=10\n"
    "SkipSilence=0\n"
    "FirstStart=1\n"
    "CloseToTray=0\n"
    "ShowHelpText=1\n"
    "SeamlessCuts=1\n";

// Every value differs from its default.
const std::string kCustomFile =
    "[Cadenzo]\n"
    "SplitFolder=/music/parts\n"
    "Volume=0.5\n"
    "NeverShowORDlg=1\n"
    "OpenResult=0\n"
    "BitRate=128\n"
    "InputDeviceName=USB Microphone\n"
    "RecordFormat=3\n"
    "IsStereoMixLine=0\n"
    "InputLineName=Line In\n"
    "RecordSampleRate=22050\n"
    "PreRecordLength=60000\n"
    "UsePreRecording=1\n"
    "RecordLevel=70\n"
    "SkipSilence=1\n"
    "FirstStart=1\n"
    "CloseToTray=1\n"
    "ShowHelpText=0\n"
    "SeamlessCuts=0\n";

// Removes the whole line of the named key. Searching for "\n" + name + "=" matches only at the
// start of a key. For "OpenResult", at points to the newline before "OpenResult=0" and end to the
// newline after it, so the result goes on with "\nBitRate=128".
std::string Without(const std::string& file, const std::string& name) {
    auto at = file.find("\n" + name + "=");
    auto end = file.find('\n', at + 1);
    return file.substr(0, at) + file.substr(end);
}

// Value-initialized RecordingSettings serves as the reference for the recording defaults.
void ExpectRecordingDefaults(const AppSettings& settings) {
    EXPECT_EQ(settings.GetRecordingSettings(), RecordingSettings{});
}

}  // namespace

// With no file, Load fails, defaults are reported, and the complete default file is written.
TEST(AppSettings, FirstRunGivesDefaultsAndWritesTheCompleteSet) {
    TempDir dir;
    AppSettings settings(LocationIn(dir));
    EXPECT_FALSE(settings.Load());
    EXPECT_TRUE(settings.IsFirstStart());
    EXPECT_EQ(settings.GetVolume(), 0.75);
    EXPECT_FALSE(settings.GetNeverShowOpenResultDialog());
    EXPECT_TRUE(settings.GetOpenResult());
    EXPECT_EQ(settings.GetSplitFolder(), "");
    EXPECT_FALSE(settings.GetRunAtStartup());
    EXPECT_FALSE(settings.GetCloseToTray());
    EXPECT_TRUE(settings.GetShowHelpText());
    EXPECT_TRUE(settings.GetSeamlessCuts());
    ExpectRecordingDefaults(settings);
    EXPECT_EQ(ReadText(LocationIn(dir).settingsFile), kDefaultFile);
    EXPECT_FALSE(std::filesystem::exists(LocationIn(dir).autostartFile));
    // Nothing but the settings file is left in its folder (the temporary file was renamed).
    EXPECT_EQ(ListFolder(dir.File("config/cadenzo")), std::vector<std::string>{"settings.ini"});

    // IsFirstStart follows the load result rather than the stored FirstStart=1: a full load
    // reports false.
    AppSettings again(LocationIn(dir));
    EXPECT_TRUE(again.Load());
    EXPECT_FALSE(again.IsFirstStart());
}

TEST(AppSettings, CompleteSetIsTakenWithoutRewriting) {
    TempDir dir;
    WriteText(LocationIn(dir).settingsFile, kCustomFile);
    AppSettings settings(LocationIn(dir));
    EXPECT_TRUE(settings.Load());
    EXPECT_FALSE(settings.IsFirstStart());
    EXPECT_EQ(settings.GetSplitFolder(), "/music/parts");
    EXPECT_EQ(settings.GetVolume(), 0.5);
    EXPECT_TRUE(settings.GetNeverShowOpenResultDialog());
    EXPECT_FALSE(settings.GetOpenResult());
    EXPECT_TRUE(settings.GetCloseToTray());
    EXPECT_FALSE(settings.GetShowHelpText());
    EXPECT_FALSE(settings.GetSeamlessCuts());
    // Aggregate order of RecordingSettings' fields, holding the recording values of kCustomFile.
    RecordingSettings expected{true, 3, "USB Microphone", "Line In", 70, false, 128, 22050, 60000, true};
    EXPECT_EQ(settings.GetRecordingSettings(), expected);

    // Saving what was loaded reproduces the file exactly.
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(ReadText(LocationIn(dir).settingsFile), kCustomFile);
}

// Missing OpenResult keeps the three values before it (SplitFolder, Volume, NeverShowORDlg).
// OpenResult and every later value are reset, and the file is rewritten with the defaults plus
// those three.
TEST(AppSettings, MissingValueResetsItAndEveryLaterValue) {
    TempDir dir;
    WriteText(LocationIn(dir).settingsFile, Without(kCustomFile, "OpenResult"));
    AppSettings settings(LocationIn(dir));
    EXPECT_FALSE(settings.Load());
    EXPECT_TRUE(settings.IsFirstStart());
    EXPECT_EQ(settings.GetSplitFolder(), "/music/parts");
    EXPECT_EQ(settings.GetVolume(), 0.5);
    EXPECT_TRUE(settings.GetNeverShowOpenResultDialog());
    EXPECT_TRUE(settings.GetOpenResult());
    ExpectRecordingDefaults(settings);
    EXPECT_FALSE(settings.GetCloseToTray());
    EXPECT_TRUE(settings.GetShowHelpText());
    EXPECT_TRUE(settings.GetSeamlessCuts());

    std::string expected = kDefaultFile;
    // The counts are the lengths of the replaced texts: "SplitFolder=\n" has 13 characters,
    // "Volume=0.75" 11 and "NeverShowORDlg=0" 16.
    expected.replace(expected.find("SplitFolder=\n"), 13, "SplitFolder=/music/parts\n");
    expected.replace(expected.find("Volume=0.75"), 11, "Volume=0.5");
    expected.replace(expected.find("NeverShowORDlg=0"), 16, "NeverShowORDlg=1");
    EXPECT_EQ(ReadText(LocationIn(dir).settingsFile), expected);
}

// CloseToTray comes after every key these cases damage, so it keeps its loaded true only when the
// load found everything. Volume precedes all of them, so it reads 0.5 except in the cases that
// damage the volume itself.
TEST(AppSettings, ValuesOfTheWrongTypeCountAsMissing) {
    struct Case {
        std::string name, text;
        bool allFound;
    };
    // A number value holding text fails its read; a volume that is not a number keeps the
    // current volume without counting as missing.
    const Case cases[] = {
        {"BitRate", "abc", false},       {"BitRate", "12kbit", false},
        {"RecordLevel", "", false},      {"CloseToTray", "yes", false},
        {"FirstStart", "1.0", false},    {"PreRecordLength", "99999999999", false},
        {"Volume", "loud", true},        {"Volume", "nan", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "=" + c.text);
        TempDir dir;
        std::string file = kCustomFile;
        // Skips the leading newline, the name and the "=", landing on the value's first character.
        // For "\nBitRate=128" that is the '1', and the replacement runs up to the next newline.
        auto at = file.find("\n" + c.name + "=") + c.name.size() + 2;
        file.replace(at, file.find('\n', at) - at, c.text);
        WriteText(LocationIn(dir).settingsFile, file);
        AppSettings settings(LocationIn(dir));
        EXPECT_EQ(settings.Load(), c.allFound);
        EXPECT_EQ(settings.GetVolume(), c.name == "Volume" ? 0.75 : 0.5);
        EXPECT_EQ(settings.GetCloseToTray(), c.allFound);
    }
}

// The expected texts are what printf's %g gives, for example 1e-7 becoming "1e-07". SetVolume
// writes the file straight away, with no Load or Save.
TEST(AppSettings, VolumeIsStoredWithSixSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.123456789, "0.123457"}, {0.75, "0.75"}, {1.0, "1"}, {0.0, "0"}, {1e-7, "1e-07"}};
    for (const auto& [volume, text] : cases) {
        TempDir dir;
        AppSettings settings(LocationIn(dir));
        settings.SetVolume(volume);
        EXPECT_NE(ReadText(LocationIn(dir).settingsFile).find(std::string("\nVolume=") + text + "\n"),
                  std::string::npos)
            << text;
    }
}

// Leading and trailing blanks, '=', a backslash, a newline, a tab, a carriage return, a
// section-like header and a leading '#' must all come back unchanged.
TEST(AppSettings, TextsSurviveARoundTrip) {
    TempDir dir;
    AppSettings settings(LocationIn(dir));
    const std::string folder = "  /music/a=b\\c\nsecond\tline\r ";
    settings.SetSplitFolder(folder);
    RecordingSettings recording;
    recording.inputDeviceName = "[Cadenzo]";
    recording.inputLineName = "# not a comment";
    settings.SetRecordingSettings(recording);

    AppSettings loaded(LocationIn(dir));
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetSplitFolder(), folder);
    EXPECT_EQ(loaded.GetRecordingSettings(), recording);
}

// Run-at-startup is stored only as the presence of the autostart file. Turning it off deletes the
// file but leaves its folder in place.
TEST(AppSettings, RunAtStartupIsTheAutostartEntry) {
    TempDir dir;
    SettingsLocation location = LocationIn(dir);
    AppSettings settings(location);
    settings.Load();
    settings.SetRunAtStartup(true);
    std::string entry = ReadText(location.autostartFile);
    EXPECT_NE(entry.find("\nExec=\"/opt/cadenzo/bin/cadenzo\" -s\n"), std::string::npos) << entry;

    AppSettings loaded(location);
    EXPECT_TRUE(loaded.Load());
    EXPECT_TRUE(loaded.GetRunAtStartup());

    loaded.SetRunAtStartup(false);
    EXPECT_FALSE(std::filesystem::exists(location.autostartFile));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("config/autostart")));
    AppSettings reloaded(location);
    reloaded.Load();
    EXPECT_FALSE(reloaded.GetRunAtStartup());
}

// The program is double-quoted in Exec. Quote, dollar, backquote and backslash get a backslash,
// and that backslash is doubled again, as the desktop entry format's string escaping requires. A
// percent sign is doubled because Exec treats % as the start of a field code.
TEST(AppSettings, AutostartCommandKeepsAnyPathOneArgument) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/my apps/cadenzo", R"("/opt/my apps/cadenzo" -s)"},
        {"/x/a\"b", R"("/x/a\\"b" -s)"},
        {"/x/$HOME`id`", R"("/x/\\$HOME\\`id\\`" -s)"},
        {"/x/back\\slash", R"("/x/back\\\\slash" -s)"},
        {"/x/100%f", R"("/x/100%%f" -s)"},
    };
    for (const auto& [program, exec] : cases)
        EXPECT_EQ(AutostartEntry("unused", program).ExecValue(), exec) << program;
}

TEST(AppSettings, DamagedFilesGiveDefaultsAndAreRewritten) {
    // Arbitrary bytes that are not a settings file.
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    // A write cut off in the middle of a value: what came before it is still taken.
    std::string cut = kCustomFile.substr(0, kCustomFile.find("OpenResult=") + 5);
    // The third case holds lines with an empty key, a missing value, a blank line and an
    // unfinished section header.
    for (const std::string& content : {binary, cut, std::string("[Cadenzo]\n=\n==\n\n[")}) {
        TempDir dir;
        WriteText(LocationIn(dir).settingsFile, content);
        AppSettings settings(LocationIn(dir));
        EXPECT_FALSE(settings.Load());
        EXPECT_FALSE(settings.GetCloseToTray());
        ExpectRecordingDefaults(settings);
        // A successful reload shows that each damaged file was replaced by a complete set.
        AppSettings reloaded(LocationIn(dir));
        EXPECT_TRUE(reloaded.Load());
    }

    // With the cut file, the values before OpenResult are kept and OpenResult takes its default,
    // true.
    TempDir dir;
    WriteText(LocationIn(dir).settingsFile, cut);
    AppSettings settings(LocationIn(dir));
    settings.Load();
    EXPECT_EQ(settings.GetSplitFolder(), "/music/parts");
    EXPECT_TRUE(settings.GetNeverShowOpenResultDialog());
    EXPECT_TRUE(settings.GetOpenResult());
}

// A directory at the file's path makes both reading and replacing fail, while the getters still
// give defaults.
TEST(AppSettings, UnreadableOrUnwritableStoreStillGivesDefaults) {
    TempDir dir;
    // A folder where the file should be can be neither read nor replaced.
    std::filesystem::create_directories(LocationIn(dir).settingsFile);
    AppSettings settings(LocationIn(dir));
    EXPECT_FALSE(settings.Load());
    EXPECT_EQ(settings.GetVolume(), 0.75);
    EXPECT_FALSE(settings.Save());
    // The failed write leaves no temporary file behind.
    EXPECT_EQ(ListFolder(dir.File("config/cadenzo")), std::vector<std::string>{"settings.ini"});
}
