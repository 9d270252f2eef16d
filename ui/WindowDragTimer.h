#pragma once
// Moves a window with the mouse after a press on it: every 10 ms the window is placed at its
// position at the press plus the distance the mouse has travelled since, until the left button is
// released.
#include <wx/timer.h>

class WindowDragTimer : public wxTimer {
public:
    static constexpr int kId = 18;

    explicit WindowDragTimer(wxWindow* moved);
    // Remembers where the mouse and the window are now and starts following the mouse.
    void StartDrag();
    void Notify() override;

private:
    wxWindow* m_moved;
    wxPoint m_pressPoint;
    wxPoint m_windowPosAtPress;
};
