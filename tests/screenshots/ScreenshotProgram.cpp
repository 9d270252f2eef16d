// Usage: cadenzo_screenshots FOLDER [NAME-SUBSTRING]
// Writes FOLDER/<name>.png for every registered shot (or those whose name contains the substring).
// Run it on an X display; with GDK_SCALE=2 the pictures have twice the pixels of the windows'
// logical size, and the program fails when they do not. A window larger than the display (the main
// window at twice the scale on the test suite's display) is left out and reported as skipped;
// `make screenshots` runs on a display large enough for every shot.
#include "Screenshots.h"
#include "ui/SkinColours.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace {

std::map<std::string, ShotBuilder>& Shots() {
    static std::map<std::string, ShotBuilder> shots;
    return shots;
}

// Lets the windows map and paint: the display answers asynchronously.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

bool FitsOnDisplay(wxWindow* window) {
    GdkWindow* root = gdk_get_default_root_window();
    return wxRect(0, 0, gdk_window_get_width(root), gdk_window_get_height(root)).Contains(window->GetScreenRect());
}

// Reads the window's screen area back from the display and saves it as PNG.
bool Capture(wxWindow* window, const std::filesystem::path& file, std::string& error) {
    const wxRect area = window->GetScreenRect();
    GdkWindow* root = gdk_get_default_root_window();
    const int scale = gdk_window_get_scale_factor(root);
    std::unique_ptr<GdkPixbuf, void (*)(void*)> pixbuf(
        gdk_pixbuf_get_from_window(root, area.x, area.y, area.width, area.height), g_object_unref);
    if (!pixbuf) {
        error = "the display gave no picture";
        return false;
    }
    if (gdk_pixbuf_get_width(pixbuf.get()) != area.width * scale ||
        gdk_pixbuf_get_height(pixbuf.get()) != area.height * scale) {
        error = "the picture does not have the display's scale";
        return false;
    }
    GError* gerror = nullptr;
    if (!gdk_pixbuf_save(pixbuf.get(), file.c_str(), "png", &gerror, nullptr)) {
        error = gerror ? gerror->message : "cannot write";
        if (gerror)
            g_error_free(gerror);
        return false;
    }
    return true;
}

enum class ShotResult { Taken, Skipped, Failed };

ShotResult TakeShot(const std::string& name, const ShotBuilder& build,
                    const std::filesystem::path& folder) {
    auto* host = new wxFrame(nullptr, wxID_ANY, "shot", wxPoint(0, 0), wxSize(600, 400),
                             wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    host->SetBackgroundColour(SkinColours::kPanel);
    wxWindow* window = build(host);
    bool ok = window != nullptr;
    bool skipped = false;
    std::string error = "the shot built no window";
    if (ok) {
        if (window->IsTopLevel()) {
            window->Move(wxPoint(0, 0));
            window->Show();
        } else {
            window->Move(wxPoint(0, 0));
            host->SetClientSize(window->GetSize());
            host->Show();
        }
        Settle();
        skipped = !FitsOnDisplay(window);
        ok = skipped || Capture(window, folder / (name + ".png"), error);
        if (window->IsTopLevel() && window != host)
            window->Destroy();
    }
    host->Destroy();
    Settle();
    if (skipped)
        std::fprintf(stderr, "%s: skipped, the window does not fit on the display\n", name.c_str());
    else if (!ok)
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return skipped ? ShotResult::Skipped : ok ? ShotResult::Taken : ShotResult::Failed;
}

} // namespace

ShotRegistration::ShotRegistration(std::string name, ShotBuilder build) {
    Shots().emplace(std::move(name), std::move(build));
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [NAME-SUBSTRING]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string filter = argc > 2 ? argv[2] : "";
    std::filesystem::create_directories(folder);

    int wxArgc = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    wxLog::EnableLogging(false);
    wxInitAllImageHandlers();

    int counts[3] = {0, 0, 0};  // taken, skipped, failed
    for (const auto& [name, build] : Shots()) {
        if (name.find(filter) == std::string::npos)
            continue;
        ++counts[static_cast<int>(TakeShot(name, build, folder))];
    }
    wxEntryCleanup();
    std::printf("%d screenshots in %s, %d skipped, %d failed\n", counts[0], folder.c_str(), counts[1], counts[2]);
    return counts[2] == 0 && counts[0] > 0 ? 0 : 1;
}
