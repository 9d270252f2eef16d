/*
 * Lets the GUI tests drive the single shared application on the test display. PumpEvents runs the
 * event loop for a time span, and every input helper calls it after each step so the X server and
 * the toolkit can catch up. The key and mouse helpers send real input through wxUIActionSimulator,
 * and ShowModalAndDo runs its action from a timer inside the modal loop. Paint, PixelAt and
 * ColourNear check off-screen drawings.
 */
#include "UiTestSupport.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>

void PumpEvents(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        // Yield(true) silently ignores a nested call, which matters because PumpEvents is also
        // called from timer handlers that run inside other event loops.
        wxTheApp->Yield(true);
        // The do-while runs at least once, even for 0 ms, and the 5 ms sleep keeps the loop from
        // spinning.
        wxMilliSleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

// The condition is checked every 50 ms; the last call decides the result. With ms = 5000 there are
// at most 100 rounds, and with ms <= 0 the condition is evaluated once.
bool WaitUntil(const std::function<bool()>& condition, int ms) {
    for (int waited = 0; waited < ms && !condition(); waited += 50)
        PumpEvents(50);
    return condition();
}

ShownFrame::ShownFrame(wxSize clientSize)
    : m_frame(new wxFrame(nullptr, wxID_ANY, "test", wxPoint(0, 0), wxDefaultSize,
                          wxBORDER_NONE)) {
    m_frame->SetClientSize(clientSize);
    m_frame->Show();
    // Runs the default 100 ms of events so the frame is mapped before it is raised.
    PumpEvents();
    // Without a window manager, raising a mapped frame gives it the keyboard focus of the display.
    m_frame->Raise();
    PumpEvents(50);
}

// Destroy is deferred to idle time, and the short pump lets it run.
ShownFrame::~ShownFrame() {
    m_frame->Destroy();
    PumpEvents(20);
}

void TypeKeys(wxWindow* window, const std::vector<int>& keys) {
    wxUIActionSimulator sim;
    // Focus is only moved when needed, so a focused text box keeps its caret and selection.
    if (!window->HasFocus())
        window->SetFocus();
    PumpEvents(50);
    for (int key : keys) {
        sim.Char(key);
        PumpEvents(60);
    }
    PumpEvents(100);
}

void TypeText(wxWindow* window, const std::string& text) {
    TypeKeys(window, std::vector<int>(text.begin(), text.end()));
}

void ClickAt(wxWindow* window, wxPoint point) {
    wxUIActionSimulator sim;
    // The point is in the window's client coordinates and becomes a screen point for the real
    // pointer.
    sim.MouseMove(window->ClientToScreen(point));
    PumpEvents(30);
    sim.MouseClick();
    PumpEvents(60);
}

void DragThrough(wxWindow* window, wxPoint from, const std::vector<wxPoint>& through) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->ClientToScreen(from));
    PumpEvents(30);
    // Pressed at from; the button is released wherever the last point of through left the pointer,
    // or at from when through is empty.
    mouse.MouseDown();
    PumpEvents(30);
    for (wxPoint point : through) {
        mouse.MouseMove(window->ClientToScreen(point));
        PumpEvents(30);
    }
    mouse.MouseUp();
    PumpEvents(50);
}

void ClickOn(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    ClickAt(window, wxPoint(size.x / 2, size.y / 2));
}

// Both timers are locals captured by reference; they outlive the blocking ShowModal call that uses
// them.
int ShowModalAndDo(wxDialog& dialog, const std::function<void()>& act) {
    wxTimer start;
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        dialog.Raise(); // a mapped window gets the display's keyboard focus
        PumpEvents(100);
        act();
    });
    wxTimer guard;
    // The guard fires after 10 seconds and ends the dialog with kModalTimedOut only if it is still
    // modal.
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsModal())
            dialog.EndModal(kModalTimedOut);
    });
    start.StartOnce(150);
    guard.StartOnce(10000);
    return dialog.ShowModal();
}

wxBitmap Paint(wxSize size, const std::function<void(wxDC&)>& draw) {
    // A 24-bit bitmap cleared to black, so undrawn pixels read black.
    wxBitmap bitmap(size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    draw(dc);
    // The bitmap is deselected from the DC before it is returned, so it can be read.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxColour PixelAt(const wxBitmap& bitmap, int x, int y) {
    // The whole bitmap is converted on every call.
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

::testing::AssertionResult ColourNear(const wxColour& actual, const wxColour& expected,
                                      int tolerance) {
    // Each channel's absolute difference must be within tolerance; tolerance 0 requires an exact
    // match.
    if (std::abs(actual.Red() - expected.Red()) <= tolerance &&
        std::abs(actual.Green() - expected.Green()) <= tolerance &&
        std::abs(actual.Blue() - expected.Blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour " << actual.GetAsString(wxC2S_CSS_SYNTAX) << " is not near "
           << expected.GetAsString(wxC2S_CSS_SYNTAX);
}
