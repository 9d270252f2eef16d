/*
 * Gives each label, in list order, a mnemonic letter that no earlier label took. A literal
 * ampersand becomes "&&". One shared set of taken letters keeps the letters unique across the
 * whole list. For "Save" then "Save As" the result is "&Save", then "Save &As".
 */
#include "ui/Mnemonics.h"

#include <wx/utils.h>

#include <set>

namespace {

// Where the label's mnemonic goes: a free word start, else any free letter or digit; npos for none.
size_t PickMnemonic(const wxString& text, const std::set<wxChar>& taken) {
    // Taken letters are stored upper-cased, so "a" and "A" clash; spaces and "&" are never
    // candidates.
    const auto free = [&](size_t i) { return wxIsalnum(text[i]) && taken.count(wxToupper(text[i])) == 0; };
    for (size_t i = 0; i < text.length(); ++i)
        if ((i == 0 || text[i - 1] == ' ') && free(i))
            return i;
    for (size_t i = 0; i < text.length(); ++i)
        if (free(i))
            return i;
    return wxString::npos;
}

} // namespace

std::vector<wxString> AddMnemonics(const std::vector<wxString>& labels) {
    std::set<wxChar> taken;
    std::vector<wxString> marked;
    for (const wxString& label : labels) {
        // "Open\tCtrl+O" splits into "Open" and "\tCtrl+O"; the tab stays with the shortcut.
        const wxString text = label.BeforeFirst('\t');
        const wxString shortcut = label.length() > text.length() ? label.Mid(text.length()) : wxString();
        // "&" itself is written "&&".
        wxString escaped;
        // npos when every letter is taken; the label then gets no "&" but is still escaped.
        const size_t at = PickMnemonic(text, taken);
        for (size_t i = 0; i < text.length(); ++i) {
            if (i == at) {
                escaped += '&';
                taken.insert(wxToupper(text[i]));
            }
            escaped += text[i] == '&' ? wxString("&&") : wxString(text[i]);
        }
        marked.push_back(escaped + shortcut);
    }
    return marked;
}
