#pragma once
// The tag page of the side sheet: the 13 ID3 tag fields of the shown document for reading and
// editing. It holds no file logic; the main window loads the fields when a document is shown and
// reads them back before saving. Editing a field away from its loaded text sends
// wxEVT_TAGS_CHANGED.
#include <wx/colour.h>
#include <wx/window.h>

#include <array>
#include <string>

class wxComboBox;
class wxDC;
class wxTextCtrl;
struct AudioFileInfo;

// Sent through the panel's own handler (reaching the main window) with the panel's id.
wxDECLARE_EVENT(wxEVT_TAGS_CHANGED, wxCommandEvent);

class FileTagBox : public wxWindow {
public:
    static constexpr wxWindowID kId = 11;
    // The text fields in screen order; the genre box sits between Year and Comment.
    enum Field { Track, Disk, Bpm, Title, Artist, Album, Year, Comment, Composer, Publisher, Copyright, Url,
                 kTextFieldCount };

    FileTagBox(wxWindow* parent, wxWindowID id = kId, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(299, 394));

    // Puts a loaded text into a field (the comment's line breaks as a multi-line box keeps them).
    void SetField(Field field, const std::string& text);
    std::string GetField(Field field) const;
    // A genre written as "(n)" with n a list index becomes that genre's name.
    void SetGenre(const std::string& text);
    std::string GetGenreText() const;
    // "(i)" for the first list name equal to the box's text ignoring case, else empty.
    std::string GetGenreCode() const;
    void ClearFields();
    void EnableFields(bool on);
    void SetTextColour(const wxColour& colour);

    // The document's tag texts into the fields, and the fields back into them.
    void Load(const AudioFileInfo& info);
    void Store(AudioFileInfo& info) const;

    void Render(wxDC& dc);
    wxTextCtrl* TextBox(Field field) const { return m_texts[field]; }
    wxComboBox* GenreBox() const { return m_genre; }

private:
    void OnText(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    std::array<wxTextCtrl*, kTextFieldCount> m_texts{};
    wxComboBox* m_genre = nullptr;
    // The texts last loaded, by field, with the genre last.
    std::array<wxString, kTextFieldCount + 1> m_loaded;
    wxColour m_textColour = *wxWHITE;
};
