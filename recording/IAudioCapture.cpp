/*
 * Implements the IAudioCapture helpers on top of the virtual GetDeviceNames and GetLineNames,
 * which each query calls anew. The receiver pointer is read and written only under m_settingsLock.
 */
#include "recording/IAudioCapture.h"

#include <algorithm>
#include <cctype>

bool IAudioCapture::HasDevice(const std::string& name) {
    auto names = GetDeviceNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string IAudioCapture::GetDefaultDeviceName() {
    auto names = GetDeviceNames();
    return names.empty() ? std::string() : names.front();
}

bool IAudioCapture::HasLine(const std::string& deviceName, const std::string& lineName) {
    auto names = GetLineNames(deviceName);
    return std::find(names.begin(), names.end(), lineName) != names.end();
}

std::string IAudioCapture::FindStereoMixLine(const std::string& deviceName) {
    auto names = GetLineNames(deviceName);
    std::string match = MatchStereoMixLine(names);
    // A matching line is returned first; with no lines the result is empty; otherwise the first
    // line is used. For example, {"Mic","Line In"} gives "Mic".
    if (!match.empty() || names.empty())
        return match;
    return names.front();
}

std::string IAudioCapture::MatchStereoMixLine(const std::vector<std::string>& names) {
    // These are substring tests on the lowered name, so "What U Hear" matches "hear". Names are
    // tried in list order, and the first name holding any hint wins.
    static const char* const kHints[] = {"hear", "stereo mix", "stereomix",
                                         "wave out mix", "waveout mix", "wave-out mix"};
    for (const std::string& name : names) {
        std::string lower = name;
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const char* hint : kHints)
            if (lower.find(hint) != std::string::npos)
                return name;
    }
    return {};
}

void IAudioCapture::SetReceiver(IReceiver* receiver) {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_receiver = receiver;
}

IReceiver* IAudioCapture::GetReceiver() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_receiver;
}
