#pragma once
// Progress of a long engine job. The GUI shows it in its progress dialog and keeps its event loop
// alive through Yield(); the batch tool draws a bar on a terminal. Values are in units of 100 per
// item (one source opened, one fragment written); the caller sizes the range from the item count.
#include <cstdint>

class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual int64_t GetValue() const = 0;
    virtual void SetValue(int64_t value) = 0;
    // Lets the caller's user interface process pending events during long work on its thread.
    virtual void Yield() {}
};
