#pragma once
// The delivery side of loopback capture: packets read from the monitor source are queued by the
// reading thread and handed to the receiver here, twice a second, so encoding never delays the
// reads. Closing the gate ends the thread after it has delivered what is queued.
#include "recording/LoopbackTimeline.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class IReceiver;

class VistaReceiverThread {
public:
    static constexpr int kDeliveryIntervalMs = 500;

    explicit VistaReceiverThread(IReceiver* receiver);
    ~VistaReceiverThread();
    VistaReceiverThread(const VistaReceiverThread&) = delete;
    VistaReceiverThread& operator=(const VistaReceiverThread&) = delete;

    // False when the thread cannot be created.
    bool Start();
    // Reading thread only: queues one packet.
    void Queue(LoopbackPacket packet);
    // Reading thread only: delivers what is queued before it returns.
    void DeliverNow();
    // Closes the gate and waits until the thread has delivered the queue and ended.
    void CloseGateAndJoin();

private:
    void Body();
    void DeliverQueued();

    IReceiver* m_receiver;
    std::thread m_thread;
    std::mutex m_deliveryLock;  // one delivery at a time, so packets stay in order
    std::mutex m_queueLock;
    std::deque<LoopbackPacket> m_queue;
    std::mutex m_gateLock;
    std::condition_variable m_gateSignal;
    bool m_gateClosed = false;
};
