#pragma once
// The main window's commands: their fixed ids, menu texts and enabled-when rules, the menus they
// form, and the keys that run them. Menus, tool buttons, update-UI and the keyboard dispatcher all
// read these tables, so a rule is written once.
#include <cstddef>
#include <vector>

enum CommandId : int {
    ID_OPEN = 0,
    ID_ZOOM_IN = 1,
    ID_ZOOM_OUT = 2,
    ID_PLAY = 19,
    ID_SPLIT = 34,
    ID_JOIN = 35,
    ID_DELETE = 37,
    ID_SAVE = 61,
    ID_EXIT = 113,
    ID_CLOSE = 114,
    ID_CLOSE_ALL = 115,
    ID_SAVE_AS = 116,
    ID_PREFERENCES = 153,
    ID_HELP = 170,
    ID_ABOUT = 171,
    ID_SUPPORT = 173,
    ID_UNDO = 220,
    ID_REDO = 221,
    ID_COPY = 222,
    ID_PASTE = 223,
    ID_TRIM = 224,
    ID_RECORD = 225,
    ID_NORMALIZE = 226,
    ID_FADE_OUT = 227,
    ID_FADE_IN = 228,
    ID_CUT = 235,
    ID_INSERT_SILENCE = 242,
    ID_OPEN_CUE = 259,
};

// The lowest and highest id whose update-UI one handler answers (the file, preferences and help
// commands); every other id of the range is disabled.
constexpr int kCommandRangeFirst = 110;
constexpr int kCommandRangeLast = 190;

// Keys without a menu command; they have no enabled-when rule.
enum KeyOnlyAction : int {
    KEY_SELECT_ALL = 1001,
    KEY_COLLAPSE_SELECTION,
    KEY_CURSOR_RIGHT,
    KEY_CURSOR_LEFT,
};

// What the enabled-when rules look at, filled by the main window from its state.
struct CommandState {
    bool editor = false;          // a document is shown
    bool modified = false;        // the shown document is modified
    bool recording = false;
    bool busy = false;            // recording into the shown document
    bool selection = false;       // the view has a non-empty selection
    bool regionMode = false;
    bool regionsPresent = false;
    bool canUndo = false;
    bool canRedo = false;
    bool clipboard = false;       // the application clipboard holds audio
    bool cursorSet = false;       // the view's cursor is at or after 0
    bool cutLinesOrRegions = false;
    bool zoomInRoom = false;      // zoom above 1 ms per pixel
    bool zoomOutRoom = false;     // zoom below 6400 ms per pixel and the document longer than the window
    size_t documents = 0;
};

struct Command {
    int id;
    const char* menuText;  // "\t" separates the shortcut shown
    bool (*enabled)(const CommandState& state);
};

// The command with the id; none for ids not in the table.
const Command* FindCommand(int id);
// The rule of a command; false for ids not in the table.
bool IsCommandEnabled(int id, const CommandState& state);

// The menus in order ("File", "Edit", "View", "Help"); an id of -1 is a separator.
struct MenuLayout {
    const char* title;
    std::vector<int> ids;
};
const std::vector<MenuLayout>& MainMenus();

// A key press as the dispatcher sees it (wx key codes).
struct KeyPress {
    int code = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The command (or KeyOnlyAction) of the first key row the press matches, taking "not in text"
// rows only when the focus is not in a text field; -1 when no row matches and the key goes on.
int MatchKeyRow(const KeyPress& key, bool focusInText);
