/*
 * Finds the installed user guide among the data folder candidates and builds the addresses the
 * browser opens. A web address set by the build wins; otherwise the guide's index page is used as
 * a file address.
 */
#include "app/UserGuide.h"

#include "formats/DataFolders.h"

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
    // For example, the anchor "support" gives a file address ending in "index.html#support".
    wxString address = wxFileName::FileNameToURL(wxFileName(page));
    if (!anchor.empty())
        address += "#" + anchor;
    return address;
}

}  // namespace

wxString FindUserGuideFolder() {
    // With an error code, a candidate that cannot be examined counts as missing instead of
    // throwing.
    std::error_code error;
    for (const auto& folder : DataFolderCandidates("help"))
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
