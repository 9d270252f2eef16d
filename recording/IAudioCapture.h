#pragma once
// A sound input that delivers captured chunks to a receiver: the devices and lines it can record
// from, and the recording run itself. Name comparisons are exact except in FindStereoMixLine.
#include <mutex>
#include <string>
#include <vector>

class IReceiver;

class IAudioCapture {
public:
    virtual ~IAudioCapture() = default;
    // Records until stopped or until the receiver stops running; true on a normal end.
    virtual bool Run() = 0;
    // Asks Run to end and returns at once.
    virtual void Stop() = 0;
    // Names of all usable input devices, in the server's order.
    virtual std::vector<std::string> GetDeviceNames() = 0;
    // Names of the device's lines; empty when the device is not available.
    virtual std::vector<std::string> GetLineNames(const std::string& deviceName) = 0;
    bool HasDevice(const std::string& name);
    // The first device, or empty.
    std::string GetDefaultDeviceName();
    bool HasLine(const std::string& deviceName, const std::string& lineName);
    // The device's line that carries what the computer plays, else its first line, else empty.
    std::string FindStereoMixLine(const std::string& deviceName);
    void SetReceiver(IReceiver* receiver);
    IReceiver* GetReceiver() const;

    // The line among names that carries what the computer plays, by its name ("Stereo Mix",
    // "What U Hear", "Wave Out Mix", ...; case ignored), returned as given; else empty.
    static std::string MatchStereoMixLine(const std::vector<std::string>& names);

protected:
    // Guards the fields below; Run reads them once at its start.
    mutable std::mutex m_settingsLock;
    IReceiver* m_receiver = nullptr;
    std::string m_deviceName;
    std::string m_lineName;
    int m_level = 10;
    bool m_isStereoMixLine = true;
};
