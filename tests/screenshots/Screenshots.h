#pragma once
// Pictures of the program's windows for people to look at (and for the user guide): every file of
// this folder may register shots; the screenshot program builds each shot's window on the display,
// lets it paint and saves what the display shows as <name>.png.
#include <functional>
#include <string>

class wxFrame;
class wxWindow;

// Builds the window to photograph and returns it. A control is made a child of host, a plain
// borderless frame filled with the panel colour that the program fits around it; a dialog or a
// frame may take host as its parent and is shown on its own. The program destroys what it built.
using ShotBuilder = std::function<wxWindow*(wxFrame* host)>;

// Registers a shot, e.g. at namespace scope in a file of this folder:
//   const ShotRegistration kShot("progress_half_green", [](wxFrame* host) { ... return bar; });
struct ShotRegistration {
    ShotRegistration(std::string name, ShotBuilder build);
};
