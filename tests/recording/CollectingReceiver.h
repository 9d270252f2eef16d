#pragma once
// A receiver that keeps every chunk it is given, for tests of the capture side.
#include "recording/IReceiver.h"

#include <mutex>
#include <vector>

class CollectingReceiver : public IReceiver {
public:
    CollectingReceiver() { IReceiver::SetRecording(true); }

    void Finish() override {
        std::lock_guard<std::mutex> lock(m_lock);
        ++finished;
        SetState(kStopped);
    }
    bool Receive(const uint8_t* data, size_t bytes, const PcmFormat& format) override {
        std::lock_guard<std::mutex> lock(m_lock);
        sizes.push_back(bytes);
        formats.push_back(format);
        this->data.insert(this->data.end(), data, data + bytes);
        return true;
    }
    int32_t GetKind() const override { return kMp3; }
    int32_t GetPreRecordedMs() const override { return 0; }
    bool Configure(IPromptSink*) override { return true; }

    // Read after the capture has ended.
    std::vector<size_t> sizes;
    std::vector<PcmFormat> formats;
    std::vector<uint8_t> data;
    int finished = 0;

private:
    std::mutex m_lock;
};
