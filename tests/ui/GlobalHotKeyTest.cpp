// The global hot key with real key presses from another client (xdotool) on the test display:
// it arrives whatever Caps Lock and Num Lock say and wherever the keyboard is, it is not taken
// from a program that holds it already, and it ends with its object.
#include "UiTestSupport.h"
#include "app/GlobalHotKey.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace {

constexpr int kId = 215;

// Presses Ctrl+Alt+R with the lock key toggled on around it (none when empty); returns how many
// hot-key events the handler saw.
int PressHotKey(wxEvtHandler& handler, const std::string& lock = {}) {
    int seen = 0;
    auto count = [&](wxCommandEvent& event) {
        if (event.GetId() == kId)
            ++seen;
    };
    handler.Bind(wxEVT_GLOBAL_HOTKEY, count);
    std::string command = "xdotool";
    if (!lock.empty())
        command += " key " + lock;
    command += " key ctrl+alt+r";
    if (!lock.empty())
        command += " key " + lock;
    EXPECT_EQ(testsupport::RunCommand(command), 0);
    PumpEvents(300);
    handler.Unbind(wxEVT_GLOBAL_HOTKEY, count);
    return seen;
}

TEST(GlobalHotKey, ArrivesWithAndWithoutTheLockKeysUntilItIsGone) {
    wxEvtHandler handler;
    auto hotKey = std::make_unique<GlobalHotKey>(&handler, kId, wxMOD_CONTROL | wxMOD_ALT, 'R');
    ASSERT_TRUE(hotKey->IsRegistered());
    for (const char* lock : {"", "Caps_Lock", "Num_Lock"})
        EXPECT_EQ(PressHotKey(handler, lock), 1) << "with " << lock;
    hotKey.reset();
    EXPECT_EQ(PressHotKey(handler), 0);
}

TEST(GlobalHotKey, HeldByAnotherProgramItIsNotRegisteredAndNothingFails) {
    std::unique_ptr<Display, int (*)(Display*)> other(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(other);
    const KeyCode r = XKeysymToKeycode(other.get(), XStringToKeysym("r"));
    XGrabKey(other.get(), r, ControlMask | Mod1Mask, DefaultRootWindow(other.get()), False, GrabModeAsync,
             GrabModeAsync);
    XSync(other.get(), False);

    wxEvtHandler handler;
    GlobalHotKey hotKey(&handler, kId, wxMOD_CONTROL | wxMOD_ALT, 'R');
    EXPECT_FALSE(hotKey.IsRegistered());
    EXPECT_EQ(PressHotKey(handler), 0);
    // The other program keeps its grab: the key still goes to it.
    XEvent event;
    bool otherGotIt = false;
    while (XPending(other.get())) {
        XNextEvent(other.get(), &event);
        otherGotIt = otherGotIt || event.type == KeyPress;
    }
    EXPECT_TRUE(otherGotIt);
}

}  // namespace
