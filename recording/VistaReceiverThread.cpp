#include "recording/VistaReceiverThread.h"

#include "recording/IReceiver.h"

#include <chrono>
#include <exception>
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

void VistaReceiverThread::Queue(LoopbackPacket packet) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back(std::move(packet));
}

void VistaReceiverThread::DeliverNow() { DeliverQueued(); }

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
    std::lock_guard<std::mutex> delivering(m_deliveryLock);
    for (;;) {
        LoopbackPacket packet;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_queue.empty())
                return;
            packet = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Nothing may leave the thread; a chunk the receiver could not take is lost, as when it
        // refuses one.
        try {
            m_receiver->Receive(packet.bytes.data(), packet.bytes.size(), packet.format);
        } catch (const std::exception&) {
        }
    }
}
