/*
 * Polls the mouse: StartDrag records both positions, each tick moves the window by the mouse's
 * travel since, and the first tick that finds the left button up stops the timer.
 */
#include "ui/WindowDragTimer.h"

#include <wx/utils.h>
#include <wx/window.h>

WindowDragTimer::WindowDragTimer(wxWindow* moved) : m_moved(moved) { SetOwner(this, kId); }

void WindowDragTimer::StartDrag() {
    m_pressPoint = wxGetMousePosition();
    m_windowPosAtPress = m_moved->GetPosition();
    Start(10);
}

void WindowDragTimer::Notify() {
    const wxMouseState mouse = wxGetMouseState();
    if (!mouse.LeftIsDown()) {
        Stop();
        return;
    }
    m_moved->Move(m_windowPosAtPress + (mouse.GetPosition() - m_pressPoint));
}
