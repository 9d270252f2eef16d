#include "app/UserGuide.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kGuidePage = "index.html";

// The guide's page as a file address with an optional anchor, or empty without the guide.
wxString GuideAddress(const wxString& anchor) {
    const wxString page = UserGuidePage();
    if (page.empty())
        return {};
    wxString address = wxFileName::FileNameToURL(wxFileName(page));
    if (!anchor.empty())
        address += "#" + anchor;
    return address;
}

}  // namespace

wxString FindUserGuideFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::filesystem::path> candidates;
    if (!error) {
        // Next to the executable, or one folder above it (the build tree keeps programs in
        // subfolders).
        candidates.push_back(exe.parent_path() / "help");
        candidates.push_back(exe.parent_path().parent_path() / "help");
    }
    candidates.push_back(std::filesystem::path(CADENZO_DATA_DIR) / "help");
    for (const auto& folder : candidates)
        if (std::filesystem::is_regular_file(folder / kGuidePage, error))
            return wxString::FromUTF8(folder.string());
    return {};
}

wxString UserGuidePage() {
    const wxString folder = FindUserGuideFolder();
    return folder.empty() ? wxString() : wxFileName(folder, kGuidePage).GetFullPath();
}

wxString WelcomePageAddress() {
    const wxString configured = CADENZO_WELCOME_URL;
    return configured.empty() ? GuideAddress({}) : configured;
}

wxString SupportPageAddress() {
    const wxString configured = CADENZO_SUPPORT_URL;
    return configured.empty() ? GuideAddress("support") : configured;
}
