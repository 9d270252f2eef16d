#include "ui/FilteredInputBox.h"

#include <algorithm>

namespace {

constexpr const char* kZeroTime = "00:00:00";
constexpr long kTimeLength = 8;

bool IsDigitKey(int key) { return key >= '0' && key <= '9'; }

bool IsAllowedKey(int key) {
    return IsDigitKey(key) || key == WXK_BACK || key == WXK_DELETE || key == WXK_LEFT ||
           key == WXK_RIGHT;
}

bool IsColon(long position) { return position == 2 || position == 5; }

// Two decimal digits at text[at].
bool ReadPair(const wxString& text, size_t at, long& value) {
    const wxString pair = text.Mid(at, 2);
    if (pair.length() != 2 || !wxIsdigit(pair[0]) || !wxIsdigit(pair[1]))
        return false;
    value = (pair[0] - '0') * 10 + (pair[1] - '0');
    return true;
}

} // namespace

SpecInputBox::SpecInputBox(wxWindow* parent, wxWindowID id, const wxString& value,
                           const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style) {
    Bind(wxEVT_CHAR, &SpecInputBox::OnChar, this);
    Bind(wxEVT_LEFT_DOWN, &SpecInputBox::OnLeftDown, this);
}

void SpecInputBox::SetMode(int mode) {
    // Time mode keeps its eight characters by writing every change itself. It sets no native limit:
    // the toolkit sends no key events at all to a box filled to its limit, so no key could change
    // a full time text.
    m_mode = mode;
}

void SpecInputBox::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

long SpecInputBox::GetSeconds() {
    if (m_mode != kTime)
        return -1;
    const wxString text = GetValue();
    long h = 0, m = 0, s = 0;
    if (ReadPair(text, 0, h) && ReadPair(text, 3, m) && ReadPair(text, 6, s) && text[2] == ':' &&
        text[5] == ':')
        return h * 3600 + m * 60 + s;
    ChangeValue(kZeroTime);
    return -1;
}

void SpecInputBox::TakeTyping() {
    // A number is replaced as a whole; a time is overwritten digit by digit from its start (a
    // selection there would be deleted by the toolkit before the digit reaches the filter).
    const auto place = [this] {
        if (m_mode == kTime)
            SetInsertionPoint(0);
        else
            SelectAll();
    };
    SetFocus();
    place();
    // The toolkit handles the focus change after this (and selects the text): place again then.
    CallAfter([this, place] {
        if (HasFocus())
            place();
    });
}

void SpecInputBox::OnLeftDown(wxMouseEvent& event) {
    if (!HasFocus()) {
        TakeTyping();
        return;
    }
    event.Skip();
}

void SpecInputBox::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    bool pass = true;
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        if (m_mode == kTime)
            pass = FilterTime(key);
        else if (m_mode == kNumber)
            pass = FilterNumber(key);
    }
    if (pass)
        event.Skip();
}

void SpecInputBox::ReplaceAll(const wxString& text, long caret) {
    // SetValue, not ChangeValue: owners (the slider's value box) follow the text through its
    // text-changed event.
    SetValue(text);
    SetInsertionPoint(caret);
}

bool SpecInputBox::FilterNumber(int key) {
    if (m_minimum == -1 && m_maximum == -1)
        return IsAllowedKey(key);
    if (key == WXK_LEFT || key == WXK_RIGHT)
        return true;
    if (!IsAllowedKey(key) && key != '-')
        return false;

    const wxString text = GetValue();
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const bool selected = from != to;
    if (!selected)
        from = to = GetInsertionPoint();
    const long editStart = from;
    wxString before = text.Left(from);
    wxString inserted;
    if (key == WXK_BACK) {
        if (!selected && !before.empty())
            before.RemoveLast();
    } else if (key == WXK_DELETE) {
        if (!selected && to < static_cast<long>(text.length()))
            ++to;
    } else {
        inserted = wxString(static_cast<wxChar>(key));
    }
    const wxString result = before + inserted + text.Mid(to);
    if (result.empty() || result == "-")
        return true;

    long number = 0;
    if (!result.ToLong(&number))
        return false;
    if (number < m_minimum) {
        ReplaceAll(wxString::Format("%d", static_cast<int>(m_minimum)), editStart + 1);
        return false;
    }
    if (number > m_maximum) {
        if (number > 0 && m_maximum <= 0) {
            // A box for a range below zero takes a typed positive number as its negative.
            const long negated = std::max<long>(-number, static_cast<long>(m_minimum));
            const wxString written = wxString::Format("%ld", negated);
            ReplaceAll(written, written.length());
        } else {
            ReplaceAll(wxString::Format("%d", static_cast<int>(m_maximum)), editStart + 1);
        }
        return false;
    }
    return true;
}

bool SpecInputBox::FilterTime(int key) {
    if (!IsAllowedKey(key))
        return false;
    GetSeconds(); // an invalid text becomes 00:00:00 first
    wxString text = GetValue();
    long caret = GetInsertionPoint();
    switch (key) {
    case WXK_LEFT:
        if (caret > 0 && IsColon(--caret))
            --caret;
        SetInsertionPoint(caret);
        return false;
    case WXK_RIGHT:
        if (caret < kTimeLength && IsColon(++caret))
            ++caret;
        SetInsertionPoint(caret);
        return false;
    case WXK_BACK:
        if (caret == 0)
            return false;
        if (IsColon(--caret))
            --caret;
        text[caret] = '0';
        ReplaceAll(text, caret);
        return false;
    case WXK_DELETE: {
        if (caret >= kTimeLength)
            return false;
        const long at = IsColon(caret) ? caret + 1 : caret;
        text[at] = '0';
        ReplaceAll(text, caret);
        return false;
    }
    default: // a digit
        if (caret >= kTimeLength)
            return false;
        if (IsColon(caret))
            ++caret;
        text[caret] = static_cast<wxChar>(key);
        ReplaceAll(text, caret + 1);
        return false;
    }
}
