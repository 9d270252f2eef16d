#pragma once
// A short-lived, blocking connection to the sound server for looking at and adjusting its
// sources: the counterpart of opening a device's mixer. Every call waits for the server's answer,
// at most kTimeLimit: a stalled server counts as none.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

// A source (capture device or monitor) as the server describes it.
struct PulseSource {
    struct Port {
        std::string name;
        std::string description;
    };
    std::string name;          // the server's identifier
    std::string description;   // what users see
    bool isMonitor = false;    // the monitor of a sink: what that sink plays
    uint8_t channels = 2;
    uint32_t volume = 0;       // the loudest channel, in the server's volume units
    bool muted = false;
    std::vector<Port> ports;
    std::string activePort;
};

// The sample format of a sink, for capturing its monitor in its own format.
struct PulseSinkFormat {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    bool isFloat = false;      // else signed 16-bit is asked for
};

class PulseContext {
public:
    static constexpr std::chrono::seconds kTimeLimit{5};

    PulseContext();
    ~PulseContext();
    PulseContext(const PulseContext&) = delete;
    PulseContext& operator=(const PulseContext&) = delete;

    // False when no sound server answers.
    bool Connect();
    bool IsConnected() const { return m_connected; }

    // All sources, monitors included, in the server's order; false when the query failed.
    bool ListSources(std::vector<PulseSource>& out);
    bool SetSourceMute(const std::string& source, bool mute);
    // Sets every channel to the same volume (server units; 0 = silent, 65536 = 100 %).
    bool SetSourceVolume(const std::string& source, uint8_t channels, uint32_t volume);
    bool SetSourcePort(const std::string& source, const std::string& port);
    // The format of the default sink, false when there is none.
    bool DefaultSinkFormat(PulseSinkFormat& out);

private:
    // Runs the loop until the operation completes; false when the connection broke meanwhile or
    // the time limit passed.
    bool Wait(pa_operation* op);
    // One round of the loop, waiting no later than deadline; false on failure or when it passed.
    bool Iterate(std::chrono::steady_clock::time_point deadline);

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_connected = false;
};

// The name programs give themselves towards the sound server.
inline constexpr const char* kPulseClientName = "Cadenzo";
