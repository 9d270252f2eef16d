/*
 * Turns byte counts, millisecond durations and file info into the display texts used by the list,
 * the info box and the window title.
 */
#include "app/FileTexts.h"

#include "formats/AudioFileInfo.h"

#include <wx/translation.h>

// Binary megabytes with one decimal: 1572864 bytes gives 1.5 MB.
wxString FormatSizeMb(uint64_t bytes) {
    return wxString::Format("%.1f MB", static_cast<double>(bytes) / 1048576.0);
}

// Truncated to whole seconds, and hours do not wrap: 3725000 ms gives 01:02:05.
wxString FormatClockDuration(int64_t ms) {
    const int64_t seconds = ms / 1000;
    return wxString::Format("%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                            static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
}

// Zero leading units are left out but inner ones are kept: 3605000 ms gives 1h 0m 5s, 65000 ms
// gives 1m 5s.
wxString FormatSpokenDuration(int64_t ms) {
    const int h = static_cast<int>(ms / 3600000);
    const int m = static_cast<int>(ms % 3600000 / 60000);
    const int s = static_cast<int>(ms % 60000 / 1000);
    if (h != 0)
        return wxString::Format("%dh %dm %ds", h, m, s);
    if (m != 0)
        return wxString::Format("%dm %ds", m, s);
    return wxString::Format("%ds", s);
}

// Only MP3 and WAV are filled in; any other kind gets six empty strings, in the order of
// FileInfoBox's Text enum.
std::array<wxString, 6> FormatInfoTexts(const AudioFileInfo& info) {
    std::array<wxString, 6> texts;
    const bool mp3 = info.formatKind == FormatKind::Mp3;
    if (!mp3 && info.formatKind != FormatKind::Wav)
        return texts;
    texts[0] = mp3 ? wxString::Format("MPEG %s layer %d", wxString::FromUTF8(info.versionText),
                                      static_cast<int>(info.layer))
                   : wxString("WAVE");
    texts[1] = FormatSizeMb(info.size);
    texts[2] = FormatSpokenDuration(info.duration);
    const int bitrate = mp3 ? static_cast<int>(info.bitrate)
                            : static_cast<int>(uint64_t{info.bytesPerSecond} * 8 / 1000);
    texts[3] = wxString::Format("%d kbps", bitrate) + (info.vbrHeader ? " (VBR)" : "");
    texts[4] = wxString::Format("%d Hz", static_cast<int>(info.sampleRate));
    if (mp3)
        texts[5] = wxString::FromUTF8(info.channelModeText);
    else if (info.channels == 1)
        texts[5] = _("Mono");
    else if (info.channels == 2)
        texts[5] = _("Stereo");
    else
        texts[5] = wxString::Format("%d", static_cast<int>(info.channels));
    return texts;
}

// An empty name gives only the program name; a modified document gets an asterisk after its name.
wxString FormatWindowTitle(const std::string& documentName, bool modified) {
    if (documentName.empty())
        return "Cadenzo";
    return wxString::FromUTF8(documentName) + (modified ? " *" : "") + " - Cadenzo";
}
