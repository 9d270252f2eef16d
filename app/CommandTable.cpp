/*
 * Holds the command table and the key table as fixed arrays and answers lookups over them by
 * linear search. FindCommand and IsCommandEnabled look up a command by id and apply its rule to a
 * CommandState the caller fills. MainMenus builds the menu layout once, and MatchKeyRow walks the
 * key rows in order. Menu texts are only marked with wxTRANSLATE, so they are translated where
 * they are shown.
 */
#include "app/CommandTable.h"

#include <wx/defs.h>
#include <wx/translation.h>

#include <algorithm>
#include <array>

namespace {

bool Always(const CommandState&) { return true; }
bool NotRecording(const CommandState& s) { return !s.recording; }
bool EditorNotRecording(const CommandState& s) { return s.editor && !s.recording; }
// Cut, Copy, Trim and the fades need a shown document with a selection, no recording into it, and
// region mode off.
bool SelectionEdit(const CommandState& s) { return s.editor && s.selection && !s.busy && !s.regionMode; }

// Holds 28 entries; lookups take the first entry with a matching id. Save needs a modified
// document and is allowed while a different document records, whereas Save As is off during any
// recording. Delete accepts regions as well as a selection and is not blocked by region mode. Join
// needs no shown document, only two or more open ones.
const std::array<Command, 28> kCommands{{
    {ID_OPEN, wxTRANSLATE("Open...\tCtrl+O"), NotRecording},
    {ID_OPEN_CUE, wxTRANSLATE("Open Cue..."), NotRecording},
    {ID_SAVE, wxTRANSLATE("Save\tCtrl+S"), [](const CommandState& s) { return s.editor && s.modified && !s.busy; }},
    {ID_SAVE_AS, wxTRANSLATE("Save As..."), EditorNotRecording},
    {ID_CLOSE, wxTRANSLATE("Close\tCtrl+W"), EditorNotRecording},
    {ID_CLOSE_ALL, wxTRANSLATE("Close all\tCtrl+Alt+W"), EditorNotRecording},
    {ID_EXIT, wxTRANSLATE("Exit"), Always},
    {ID_UNDO, wxTRANSLATE("Undo\tCtrl+Z"), [](const CommandState& s) { return s.editor && s.canUndo; }},
    {ID_REDO, wxTRANSLATE("Redo\tCtrl+Y"), [](const CommandState& s) { return s.editor && s.canRedo; }},
    {ID_CUT, wxTRANSLATE("Cut\tCtrl+X"), SelectionEdit},
    {ID_COPY, wxTRANSLATE("Copy\tCtrl+C"), SelectionEdit},
    {ID_PASTE, wxTRANSLATE("Paste\tCtrl+V"), [](const CommandState& s) { return s.editor && s.clipboard && !s.recording; }},
    {ID_DELETE, wxTRANSLATE("Delete\tDel"),
     [](const CommandState& s) { return s.editor && (s.selection || s.regionsPresent) && !s.busy; }},
    {ID_TRIM, wxTRANSLATE("Trim/Crop\tCtrl+T"), SelectionEdit},
    {ID_INSERT_SILENCE, wxTRANSLATE("Insert Silence..."), [](const CommandState& s) { return s.editor && s.cursorSet && !s.busy; }},
    {ID_SPLIT, wxTRANSLATE("Split...\tCtrl+B"), [](const CommandState& s) { return s.editor && s.cutLinesOrRegions && !s.busy; }},
    {ID_JOIN, wxTRANSLATE("Join...\tCtrl+J"), [](const CommandState& s) { return s.documents >= 2 && !s.recording; }},
    {ID_FADE_OUT, wxTRANSLATE("Fade Out\tCtrl+-"), SelectionEdit},
    {ID_FADE_IN, wxTRANSLATE("Fade In\tCtrl++"), SelectionEdit},
    {ID_NORMALIZE, wxTRANSLATE("Normalize\tCtrl+N"), [](const CommandState& s) { return s.editor && !s.busy; }},
    {ID_RECORD, wxTRANSLATE("Start Recording\tCtrl+Alt+R"), Always},
    {ID_PREFERENCES, wxTRANSLATE("Preferences"), NotRecording},
    {ID_ZOOM_IN, wxTRANSLATE("Zoom in\t+"), [](const CommandState& s) { return s.editor && s.zoomInRoom; }},
    {ID_ZOOM_OUT, wxTRANSLATE("Zoom out\t-"), [](const CommandState& s) { return s.editor && s.zoomOutRoom; }},
    {ID_PLAY, wxTRANSLATE("Play\tCtrl+P"), [](const CommandState& s) { return s.editor && !s.busy; }},
    {ID_HELP, wxTRANSLATE("Help..."), Always},
    {ID_SUPPORT, wxTRANSLATE("Support..."), Always},
    {ID_ABOUT, wxTRANSLATE("About..."), Always},
}};

// NotInText rows are skipped while a text field has focus, so copy, paste, arrows, Space and the
// plain zoom keys stay with the field; Any rows apply everywhere.
enum class Focus { NotInText, Any };

struct KeyRow {
    bool (*matches)(const KeyPress& key);
    Focus focus;
    int command;
};

// The main-row and keypad plus both count, and likewise both minus keys.
bool IsPlus(int code) { return code == '+' || code == WXK_NUMPAD_ADD; }
bool IsMinus(int code) { return code == '-' || code == WXK_NUMPAD_SUBTRACT; }

// The first matching row wins. The two Ctrl+W rows test alt opposite ways, so Ctrl+Alt+W reaches
// Close all. The zoom rows require no Ctrl, so Ctrl with plus or minus reaches the fades. Space
// plays only without Ctrl and Alt.
const std::array<KeyRow, 24> kKeyRows{{
    {[](const KeyPress& k) { return k.ctrl && k.code == 'C'; }, Focus::NotInText, ID_COPY},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'X'; }, Focus::NotInText, ID_CUT},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'V'; }, Focus::NotInText, ID_PASTE},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'Z'; }, Focus::NotInText, ID_UNDO},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'Y'; }, Focus::NotInText, ID_REDO},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'A'; }, Focus::NotInText, KEY_SELECT_ALL},
    {[](const KeyPress& k) { return k.code == WXK_ESCAPE; }, Focus::NotInText, KEY_COLLAPSE_SELECTION},
    {[](const KeyPress& k) { return k.code == WXK_RIGHT || k.code == WXK_NUMPAD_RIGHT; }, Focus::NotInText,
     KEY_CURSOR_RIGHT},
    {[](const KeyPress& k) { return k.code == WXK_LEFT || k.code == WXK_NUMPAD_LEFT; }, Focus::NotInText,
     KEY_CURSOR_LEFT},
    {[](const KeyPress& k) { return k.code == WXK_DELETE || k.code == WXK_NUMPAD_DELETE; }, Focus::NotInText,
     ID_DELETE},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'O'; }, Focus::Any, ID_OPEN},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'S'; }, Focus::Any, ID_SAVE},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'T'; }, Focus::Any, ID_TRIM},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'B'; }, Focus::Any, ID_SPLIT},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'J'; }, Focus::Any, ID_JOIN},
    // Ctrl and the "+" of the main keys arrives as "=" with Shift on layouts that shift it.
    {[](const KeyPress& k) { return k.ctrl && (IsPlus(k.code) || (k.shift && k.code == '=')); }, Focus::Any,
     ID_FADE_IN},
    {[](const KeyPress& k) { return k.ctrl && IsMinus(k.code); }, Focus::Any, ID_FADE_OUT},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'N'; }, Focus::Any, ID_NORMALIZE},
    {[](const KeyPress& k) { return k.ctrl && k.code == 'P'; }, Focus::Any, ID_PLAY},
    {[](const KeyPress& k) { return !k.ctrl && !k.alt && k.code == WXK_SPACE; }, Focus::NotInText, ID_PLAY},
    {[](const KeyPress& k) { return k.ctrl && !k.alt && k.code == 'W'; }, Focus::Any, ID_CLOSE},
    {[](const KeyPress& k) { return k.ctrl && k.alt && k.code == 'W'; }, Focus::Any, ID_CLOSE_ALL},
    {[](const KeyPress& k) { return !k.ctrl && (IsPlus(k.code) || (k.shift && k.code == '=')); },
     Focus::NotInText, ID_ZOOM_IN},
    {[](const KeyPress& k) { return !k.ctrl && IsMinus(k.code); }, Focus::NotInText, ID_ZOOM_OUT},
}};

}  // namespace

// Returns a pointer into the static table, valid for the whole run; null for ids not listed.
const Command* FindCommand(int id) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(), [id](const Command& c) { return c.id == id; });
    return found == kCommands.end() ? nullptr : &*found;
}

// KeyOnlyAction ids and separators are not in the table, so they read as disabled.
bool IsCommandEnabled(int id, const CommandState& state) {
    const Command* command = FindCommand(id);
    return command && command->enabled(state);
}

const std::vector<MenuLayout>& MainMenus() {
    // Built at the first call and shared afterwards; titles, like the command texts, are
    // untranslated keys.
    static const std::vector<MenuLayout> menus{
        {wxTRANSLATE("File"), {ID_OPEN, ID_OPEN_CUE, ID_SAVE, ID_SAVE_AS, ID_CLOSE, ID_CLOSE_ALL, -1, ID_EXIT}},
        {wxTRANSLATE("Edit"),
         {ID_UNDO, ID_REDO, -1, ID_CUT, ID_COPY, ID_PASTE, ID_DELETE, ID_TRIM, ID_INSERT_SILENCE, -1, ID_SPLIT,
          ID_JOIN, -1, ID_FADE_OUT, ID_FADE_IN, ID_NORMALIZE, -1, ID_RECORD, -1, ID_PREFERENCES}},
        {wxTRANSLATE("View"), {ID_ZOOM_IN, ID_ZOOM_OUT, -1, ID_PLAY}},
        {wxTRANSLATE("Help"), {ID_HELP, ID_SUPPORT, -1, ID_ABOUT}},
    };
    return menus;
}

// For Ctrl+C with focus in a text field, the Copy row is skipped and no Any row matches, so the
// result is -1 and the field keeps the key. Ctrl+O gives ID_OPEN either way.
int MatchKeyRow(const KeyPress& key, bool focusInText) {
    for (const KeyRow& row : kKeyRows) {
        if (row.focus == Focus::NotInText && focusInText)
            continue;
        if (row.matches(key))
            return row.command;
    }
    return -1;
}
