#include "recording/CaptureDevice.h"

#include "recording/IReceiver.h"
#include "recording/PulseContext.h"

#include <pulse/simple.h>
#include <exception>
#include <system_error>
#include <vector>

CaptureDevice::~CaptureDevice() { Stop(); }

std::string CaptureDevice::Start(const std::string& sourceName, IReceiver* receiver) {
    if (m_stream)
        return {};
    pa_sample_spec spec{PA_SAMPLE_S16LE, 44100, 2};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.fragsize = kChunkBytes;
    int error = 0;
    m_stream = pa_simple_new(nullptr, kPulseClientName, PA_STREAM_RECORD, sourceName.c_str(),
                             "Recording", &spec, nullptr, &attr, &error);
    if (!m_stream)
        return "Can't open WaveIN Device.";
    m_receiver = receiver;
    m_stopping = false;
    m_broken = false;
    try {
        m_thread = std::thread(&CaptureDevice::ReadLoop, this);
    } catch (const std::system_error&) {
        pa_simple_free(m_stream);
        m_stream = nullptr;
        return "Can't create WAVE recording thread.";
    }
    return {};
}

void CaptureDevice::Stop() {
    if (!m_stream)
        return;
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    pa_simple_free(m_stream);
    m_stream = nullptr;
    m_receiver = nullptr;
}

void CaptureDevice::ReadLoop() {
    std::vector<uint8_t> chunk(kChunkBytes);
    while (!m_stopping) {
        int error = 0;
        if (pa_simple_read(m_stream, chunk.data(), chunk.size(), &error) < 0) {
            m_broken = true;
            return;
        }
        // Nothing may leave the thread: a failure ends the capture as a broken stream.
        try {
            m_receiver->Receive(chunk.data(), chunk.size(), kCdFormat);
        } catch (const std::exception&) {
            m_broken = true;
            return;
        }
    }
}
