#include "app/Translations.h"

#include "formats/MessageCatalogues.h"

#include <wx/translation.h>

void LoadTranslations() {
    UseMessageCatalogues();
    const std::string folder = MessageCatalogueFolder();
    if (!folder.empty())
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder));
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->AddStdCatalog();
    translations->AddCatalog(kTextDomain);
}
