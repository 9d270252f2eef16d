#pragma once
// Helpers of the GUI tests: a frame shown on the test display for one test, letting the display
// and the event loop catch up, real typing and clicking, and pixels of off-screen paintings.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/frame.h>

#include <functional>
#include <vector>
#include <string>

class wxDC;
class wxDialog;
class wxWindow;

// Runs the event loop for about ms milliseconds (timers fire, windows paint, input arrives).
void PumpEvents(int ms = 100);
// Runs the event loop until condition holds or ms milliseconds passed; whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int ms = 5000);

// A borderless frame at the screen's top-left corner, shown and raised; destroyed with the object.
class ShownFrame {
public:
    explicit ShownFrame(wxSize clientSize = wxSize(400, 300));
    ~ShownFrame();
    wxFrame* operator->() const { return m_frame; }
    wxFrame* get() const { return m_frame; }

private:
    wxFrame* m_frame;
};

// Types the keys (wx key codes or characters) into window as real input, giving it the focus when
// it does not have it (a focused text box keeps its caret and selection).
void TypeKeys(wxWindow* window, const std::vector<int>& keys);
void TypeText(wxWindow* window, const std::string& text);

// Moves the real mouse pointer to the middle of window (or to point in its client coordinates) and
// clicks the left button.
void ClickOn(wxWindow* window);
void ClickAt(wxWindow* window, wxPoint point);
// Presses the left button at from (client coordinates of window), moves the real pointer through
// the points (which may lie outside the window) and releases it at the last one.
void DragThrough(wxWindow* window, wxPoint from, const std::vector<wxPoint>& through);

// Shows dialog modally and, once it is up and has the keyboard focus, runs act inside the modal
// loop (act drives the dialog with real input). Returns what ShowModal returned; a dialog still
// open after 10 seconds is ended with kModalTimedOut.
constexpr int kModalTimedOut = -12345;
int ShowModalAndDo(wxDialog& dialog, const std::function<void()>& act);

// Paints into a bitmap of the given size through draw and returns the bitmap.
wxBitmap Paint(wxSize size, const std::function<void(wxDC&)>& draw);
wxColour PixelAt(const wxBitmap& bitmap, int x, int y);

// Colours equal within tolerance in each channel (gradients and smoothing round differently).
::testing::AssertionResult ColourNear(const wxColour& actual, const wxColour& expected,
                                      int tolerance = 3);
