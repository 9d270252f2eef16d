#pragma once
// The progress dialog of one long operation of the main window: 268 x 23, centred on the screen,
// shown while the work runs when asked to, and gone with this object.
#include "app/WxSinks.h"

#include <wx/string.h>

#include <cstdint>

class Progress;

class ProgressRun {
public:
    ProgressRun(const wxString& title, int64_t range, bool show);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    // What the engine advances; each value goes to the bar and the event loop keeps running.
    IProgressSink* Sink() { return &m_sink; }

private:
    Progress* m_dialog;
    WxProgressSink m_sink;
};
