#include "app/Translations.h"

#include "formats/MessageCatalogues.h"

#include <wx/arrstr.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

// The first language of $LANGUAGE (the list of languages in the user's order, as gettext reads it
// for the engine's texts) that has a catalogue; empty when there is none, and where gettext ignores
// the list (the "C" locale). The toolkit alone would take only the locale's language.
wxString ListedLanguage(const wxTranslations& translations) {
    const char* list = std::getenv("LANGUAGE");
    const char* locale = std::setlocale(LC_MESSAGES, nullptr);
    if (!list || !locale || !std::strcmp(locale, "C") || !std::strcmp(locale, "POSIX"))
        return {};
    const wxArrayString available = translations.GetAvailableTranslations(kTextDomain);
    for (const wxString& language : wxSplit(wxString::FromUTF8(list), ':', '\0'))
        if (!language.empty() && available.Index(language) != wxNOT_FOUND)
            return language;
    return {};
}

}  // namespace

void LoadTranslations() {
    UseMessageCatalogues();
    const std::string folder = MessageCatalogueFolder();
    if (!folder.empty())
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder));
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    if (const wxString language = ListedLanguage(*translations); !language.empty())
        translations->SetLanguage(language);
    translations->AddStdCatalog();
    translations->AddCatalog(kTextDomain);
}
