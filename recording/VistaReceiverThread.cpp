#include "recording/VistaReceiverThread.h"

#include "recording/IReceiver.h"

#include <chrono>
#include <system_error>

VistaReceiverThread::VistaReceiverThread(IReceiver* receiver) : m_receiver(receiver) {}

VistaReceiverThread::~VistaReceiverThread() { CloseGateAndJoin(); }

bool VistaReceiverThread::Start() {
    try {
        m_thread = std::thread(&VistaReceiverThread::Body, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void VistaReceiverThread::Queue(const void* data, size_t bytes, const PcmFormat& format) {
    const auto* p = static_cast<const uint8_t*>(data);
    LoopbackPacket packet{std::vector<uint8_t>(p, p + bytes), format};
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back(std::move(packet));
}

void VistaReceiverThread::CloseGateAndJoin() {
    {
        std::lock_guard<std::mutex> lock(m_gateLock);
        m_gateClosed = true;
    }
    m_gateSignal.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void VistaReceiverThread::Body() {
    for (;;) {
        bool closed;
        {
            std::unique_lock<std::mutex> lock(m_gateLock);
            closed = m_gateSignal.wait_for(lock, std::chrono::milliseconds(kDeliveryIntervalMs),
                                           [this] { return m_gateClosed; });
        }
        // What was read before the stop is part of the recording, so the queue is emptied on the
        // way out as well.
        DeliverQueued();
        if (closed)
            return;
    }
}

void VistaReceiverThread::DeliverQueued() {
    for (;;) {
        LoopbackPacket packet;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_queue.empty())
                return;
            packet = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_receiver->Receive(packet.bytes.data(), packet.bytes.size(), packet.format);
    }
}
