// Shots of the main window's own small windows: the About box and the balloon of the tray.
#include "Screenshots.h"
#include "app/AboutDlg.h"
#include "app/TaskBarBaloon.h"

#include <wx/frame.h>

namespace {

const ShotRegistration kAbout("about_box", [](wxFrame* host) { return new AboutDlg(host); });
const ShotRegistration kBalloon("balloon", [](wxFrame*) {
    auto* balloon = new TaskBarBaloon;
    balloon->Show(60000, "Recording started", "Press Ctrl+Alt+R to stop recording");
    return balloon;
});

}  // namespace
