/*
 * Builds the tag panel's twelve text boxes and its genre combo box at fixed positions, paints
 * their labels over the main gradient, and moves texts between the boxes and an AudioFileInfo.
 * Load fills each box through SetField or SetGenre, which also record the loaded text in m_loaded.
 * OnText compares each edit with that record and sends wxEVT_TAGS_CHANGED only while a box differs
 * from it. Store reads the boxes back and adds the genre's list code. The box ids run one after
 * another from 70 to 82, and both the event binding and OnText's slot arithmetic depend on that.
 */
#include "ui/FileTagBox.h"

#include "formats/AudioFileInfo.h"
#include "formats/Id3Tags.h"
#include "ui/MainGradient.h"

#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

wxDEFINE_EVENT(wxEVT_TAGS_CHANGED, wxCommandEvent);

namespace {

// The genre's place in m_loaded comes after the last text field.
constexpr int kGenreSlot = FileTagBox::kTextFieldCount;
// Follows the last text field's id, 81, so the constructor's id range 70 to kGenreId covers the
// genre box too.
constexpr wxWindowID kGenreId = 82;

struct FieldPlace {
    wxWindowID id;
    wxRect box;
    const char* label;
    wxRect labelRect;
};

// The text fields by FileTagBox::Field; labels are right-aligned in their rectangles.
const FieldPlace kFields[FileTagBox::kTextFieldCount] = {
    {70, {70, 20, 50, 20}, wxTRANSLATE("Track"), {8, 23, 54, 20}},
    {71, {150, 20, 50, 20}, wxTRANSLATE("Disk"), {120, 23, 25, 20}},
    {72, {230, 20, 50, 20}, wxTRANSLATE("BPM"), {200, 23, 25, 20}},
    {73, {70, 45, 210, 20}, wxTRANSLATE("Title"), {8, 48, 54, 20}},
    {74, {70, 70, 210, 20}, wxTRANSLATE("Artist"), {8, 73, 54, 20}},
    {75, {70, 95, 210, 20}, wxTRANSLATE("Album"), {8, 98, 54, 20}},
    {76, {70, 120, 50, 20}, wxTRANSLATE("Year"), {8, 123, 54, 20}},
    {77, {70, 145, 210, 40}, wxTRANSLATE("Comment"), {8, 148, 54, 20}},
    {78, {70, 190, 210, 20}, wxTRANSLATE("Composer"), {8, 193, 54, 20}},
    {79, {70, 215, 210, 20}, wxTRANSLATE("Publisher"), {8, 218, 54, 20}},
    {80, {70, 240, 210, 20}, wxTRANSLATE("Copyright"), {8, 243, 54, 20}},
    {81, {70, 265, 210, 20}, wxTRANSLATE("URL"), {8, 268, 54, 20}},
};
const wxRect kGenreBox(160, 120, 120, 20);
const wxRect kGenreLabel(125, 124, 30, 20);

wxFont LabelFont() {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    return font;
}

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }
std::string ToUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// The genre list's index written as "(n)" somewhere in the text; -1 when there is none.
int GenreIndexIn(const std::string& text, size_t genreCount) {
    // Only the first "(" is looked at. "Rock (17)" finds open 5 and close 8 and reads 17.
    const auto open = text.find('(');
    if (open == std::string::npos)
        return -1;
    const auto close = text.find(')', open + 1);
    // Rejects a missing ")" and an empty "()". The limit of five allows at most four digits, e.g.
    // "(1234)" passes and "(12345)" fails, which keeps value far from overflowing.
    if (close == std::string::npos || close == open + 1 || close - open > 5)
        return -1;
    int value = 0;
    for (size_t i = open + 1; i < close; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    // An index past the end of the list counts as no index.
    return value < static_cast<int>(genreCount) ? value : -1;
}

}  // namespace

FileTagBox::FileTagBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxTAB_TRAVERSAL, "panel");
    // The genre box is created right after the Year box, so keyboard traversal reaches it between
    // Year and Comment.
    for (int field = 0; field < kTextFieldCount; ++field) {
        const FieldPlace& place = kFields[field];
        const long style = field == Comment ? wxTE_MULTILINE : 0;
        m_texts[field] = new wxTextCtrl(this, place.id, wxEmptyString, place.box.GetPosition(),
                                        place.box.GetSize(), style);
        if (field == Year) {
            wxArrayString names;
            for (const std::string& name : Id3v1GenreNames())
                names.Add(FromUtf8(name));
            m_genre = new wxComboBox(this, kGenreId, wxEmptyString, kGenreBox.GetPosition(),
                                     kGenreBox.GetSize(), names, wxCB_DROPDOWN);
        }
    }
    // One binding covers every box because their ids lie in the range 70 to 82.
    Bind(wxEVT_TEXT, &FileTagBox::OnText, this, 70, kGenreId);
    Bind(wxEVT_PAINT, &FileTagBox::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void FileTagBox::SetField(Field field, const std::string& text) {
    wxTextCtrl* box = m_texts[field];
    wxString value = FromUtf8(text);
    if (field == Comment) {
        // The multi-line box decides how line breaks are kept; the loaded copy must match that.
        box->ChangeValue(value);
        value = box->GetValue();
    }
    // The loaded text is recorded before it is shown. ChangeValue sends no text event, so loading
    // never signals a change.
    m_loaded[field] = value;
    box->ChangeValue(value);
}

std::string FileTagBox::GetField(Field field) const { return ToUtf8(m_texts[field]->GetValue()); }

void FileTagBox::SetGenre(const std::string& text) {
    const auto& names = Id3v1GenreNames();
    const int index = GenreIndexIn(text, names.size());
    // With "(17)" and a list longer than 17 names, the box shows names[17]. Any other text is
    // shown as given.
    const wxString value = FromUtf8(index >= 0 ? names[index] : text);
    m_loaded[kGenreSlot] = value;
    m_genre->ChangeValue(value);
}

std::string FileTagBox::GetGenreText() const { return ToUtf8(m_genre->GetValue()); }

std::string FileTagBox::GetGenreCode() const {
    // Both sides are lowercased, and the first equal name wins. A genre typed freely that matches
    // no name gives an empty code.
    const wxString typed = m_genre->GetValue().Lower();
    const auto& names = Id3v1GenreNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (FromUtf8(names[i]).Lower() == typed)
            return "(" + std::to_string(i) + ")";
    }
    return {};
}

void FileTagBox::ClearFields() {
    // The loaded texts are emptied too, so later edits are compared with an empty field.
    for (auto& loaded : m_loaded)
        loaded.clear();
    for (wxTextCtrl* box : m_texts)
        box->ChangeValue(wxEmptyString);
    m_genre->ChangeValue(wxEmptyString);
}

void FileTagBox::EnableFields(bool on) {
    for (wxTextCtrl* box : m_texts)
        box->Enable(on);
    m_genre->Enable(on);
}

void FileTagBox::SetTextColour(const wxColour& colour) {
    m_textColour = colour;
    Refresh();
}

void FileTagBox::Load(const AudioFileInfo& info) {
    SetField(Track, info.track);
    SetField(Disk, info.partOfSet);
    SetField(Bpm, info.bpm);
    SetField(Title, info.title);
    SetField(Artist, info.artist);
    SetField(Album, info.album);
    SetField(Year, info.year);
    SetField(Comment, info.comment);
    SetField(Composer, info.composer);
    SetField(Publisher, info.publisher);
    SetGenre(info.genre);
    SetField(Copyright, info.copyrightMessage);
    SetField(Url, info.url);
}

void FileTagBox::Store(AudioFileInfo& info) const {
    info.track = GetField(Track);
    info.partOfSet = GetField(Disk);
    info.bpm = GetField(Bpm);
    info.title = GetField(Title);
    info.artist = GetField(Artist);
    info.album = GetField(Album);
    info.year = GetField(Year);
    info.comment = GetField(Comment);
    info.composer = GetField(Composer);
    info.publisher = GetField(Publisher);
    info.copyrightMessage = GetField(Copyright);
    info.url = GetField(Url);
    // The genre is stored twice: as the box's text and as its "(i)" list code.
    info.genre = GetGenreText();
    info.genreV1 = GetGenreCode();
}

void FileTagBox::OnText(wxCommandEvent& event) {
    const int id = event.GetId();
    // A text box's slot is its id minus 70. For example, the Title box with id 73 gives slot 3,
    // which is Field Title.
    const int slot = id == kGenreId ? kGenreSlot : id - kFields[0].id;
    const wxString current = slot == kGenreSlot ? m_genre->GetValue() : m_texts[slot]->GetValue();
    // Typing a box back to its loaded text sends nothing, while each other edit sends the event
    // again.
    if (current != m_loaded[slot]) {
        wxCommandEvent changed(wxEVT_TAGS_CHANGED, GetId());
        changed.SetEventObject(this);
        ProcessWindowEvent(changed);
    }
}

void FileTagBox::Render(wxDC& dc) {
    PaintMainGradientBehind(*this, dc);
    dc.SetFont(LabelFont());
    dc.SetTextForeground(m_textColour);
    // wxTRANSLATE only marks the labels, so they are translated here, each time the panel is
    // drawn.
    for (const FieldPlace& place : kFields)
        dc.DrawLabel(wxGetTranslation(place.label), place.labelRect, wxALIGN_RIGHT | wxALIGN_TOP);
    dc.DrawLabel(_("Genre"), kGenreLabel, wxALIGN_RIGHT | wxALIGN_TOP);
}

void FileTagBox::OnPaint(wxPaintEvent&) {
    // With the paint background style and the empty erase handler, the whole panel is drawn once
    // into a buffer, with no clearing first.
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}
