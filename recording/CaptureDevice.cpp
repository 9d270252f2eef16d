#include "recording/CaptureDevice.h"

#include "recording/IReceiver.h"
#include "recording/PulseContext.h"
#include "formats/MessageCatalogues.h"

#include <chrono>
#include <exception>
#include <system_error>
#include <vector>

namespace {

// How often the thread looks for sound: the server delivers about a chunk per 0.1 s.
constexpr std::chrono::milliseconds kPollInterval{20};

}  // namespace

CaptureDevice::~CaptureDevice() { Stop(); }

std::string CaptureDevice::Start(const std::string& sourceName, IReceiver* receiver) {
    if (m_stream)
        return {};
    auto stream = std::make_unique<PulseRecordStream>();
    if (!stream->Open(sourceName, kCdFormat, kChunkBytes))
        return Tr("Can't open WaveIN Device.");
    m_stream = std::move(stream);
    m_receiver = receiver;
    m_stopping = false;
    m_broken = false;
    try {
        m_thread = std::thread(&CaptureDevice::ReadLoop, this);
    } catch (const std::system_error&) {
        m_stream.reset();
        return Tr("Can't create WAVE recording thread.");
    }
    return {};
}

void CaptureDevice::Stop() {
    if (!m_stream)
        return;
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    m_stream.reset();
    m_receiver = nullptr;
}

void CaptureDevice::ReadLoop() {
    std::vector<uint8_t> pending;
    auto lastSound = std::chrono::steady_clock::now();
    while (!m_stopping) {
        // Nothing may leave the thread: a failure ends the capture as a broken stream.
        try {
            const size_t before = pending.size();
            const bool ok = m_stream->ReadAvailable([&pending](const uint8_t* data, size_t bytes) {
                pending.insert(pending.end(), data, data + bytes);
            });
            const auto now = std::chrono::steady_clock::now();
            if (pending.size() > before)
                lastSound = now;
            // A device delivers all the time, silence included; a server that sent nothing for
            // the time limit is taken for gone.
            if (!ok || now - lastSound > PulseContext::kTimeLimit) {
                m_broken = true;
                return;
            }
            size_t delivered = 0;
            for (; pending.size() - delivered >= kChunkBytes; delivered += kChunkBytes)
                m_receiver->Receive(pending.data() + delivered, kChunkBytes, kCdFormat);
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(delivered));
        } catch (const std::exception&) {
            m_broken = true;
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}
