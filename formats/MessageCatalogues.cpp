/*
 * Picks the first existing locale folder among the installation's candidate folders and binds the
 * gettext domain there, so Tr looks texts up in that folder.
 */
#include "formats/MessageCatalogues.h"

#include "formats/DataFolders.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <system_error>

std::string MessageCatalogueFolder() {
    // The error_code overload makes an unreadable candidate count as absent instead of throwing.
    std::error_code error;
    for (const auto& folder : LocaleFolderCandidates())
        if (std::filesystem::is_directory(folder, error))
            return folder.string();
    return {};
}

void UseMessageCatalogues() {
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    const std::string folder = MessageCatalogueFolder();
    if (!folder.empty())
        ::bindtextdomain(kTextDomain, folder.c_str());
    ::bind_textdomain_codeset(kTextDomain, "UTF-8");
}

const char* Tr(const char* text) { return ::dgettext(kTextDomain, text); }
