// The command table's rules and the key rows the keyboard dispatcher walks.
#include "app/CommandTable.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/defs.h>

#include <memory>
#include <set>

namespace {

// Collects every menu command enabled in the given state. Ids below zero are not commands and are
// skipped.
std::set<int> EnabledIds(const CommandState& state) {
    std::set<int> enabled;
    for (const MenuLayout& menu : MainMenus())
        for (int id : menu.ids)
            if (id >= 0 && IsCommandEnabled(id, state))
                enabled.insert(id);
    return enabled;
}

// A default CommandState has no editor, no selection and no document.
TEST(CommandTable, WithoutDocumentOnlyTheFileAndProgramCommandsAreEnabled) {
    EXPECT_EQ(EnabledIds(CommandState{}),
              (std::set<int>{ID_OPEN, ID_OPEN_CUE, ID_RECORD, ID_PREFERENCES, ID_EXIT, ID_HELP, ID_SUPPORT,
                             ID_ABOUT}));
}

// Each copy of the state changes a single flag, so each reason for disabling a command is checked
// on its own.
TEST(CommandTable, SelectionCommandsNeedAnEditorASelectionAndNoRegionsOrRecordingInto) {
    CommandState state;
    state.editor = true;
    state.selection = true;
    for (int id : {ID_CUT, ID_COPY, ID_TRIM, ID_FADE_IN, ID_FADE_OUT}) {
        EXPECT_TRUE(IsCommandEnabled(id, state)) << id;
        CommandState regions = state;
        regions.regionMode = true;
        EXPECT_FALSE(IsCommandEnabled(id, regions)) << id;
        CommandState busy = state;
        busy.busy = busy.recording = true;
        EXPECT_FALSE(IsCommandEnabled(id, busy)) << id;
    }
    // Delete also takes the silence regions; Save needs a change.
    CommandState regions;
    // In region mode with regions present, Delete is enabled even without a selection.
    regions.editor = regions.regionMode = regions.regionsPresent = true;
    EXPECT_TRUE(IsCommandEnabled(ID_DELETE, regions));
    EXPECT_FALSE(IsCommandEnabled(ID_SAVE, state));
    state.modified = true;
    EXPECT_TRUE(IsCommandEnabled(ID_SAVE, state));
    EXPECT_FALSE(IsCommandEnabled(ID_JOIN, state));
    // Join becomes enabled once two documents are open.
    state.documents = 2;
    EXPECT_TRUE(IsCommandEnabled(ID_JOIN, state));
}

// Checks that there are four menus in order and that each command id maps to a table entry and
// appears only once, 28 in all.
TEST(CommandTable, MenusHoldEveryCommandOnceInTheirOrder) {
    const auto& menus = MainMenus();
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_STREQ(menus[0].title, "File");
    EXPECT_STREQ(menus[3].title, "Help");
    std::set<int> seen;
    for (const MenuLayout& menu : menus)
        for (int id : menu.ids)
            if (id >= 0) {
                ASSERT_NE(FindCommand(id), nullptr) << id;
                EXPECT_TRUE(seen.insert(id).second) << id;
            }
    EXPECT_EQ(seen.size(), 28u);
}

// The menus show the keys the toolkit reads from the text after the tab: each must be a key the
// dispatcher runs the item's command for.
TEST(CommandTable, EveryShortcutShownInAMenuRunsItsCommand) {
    // Parses the text after the tab with wxAcceleratorEntry::Create and turns its flags into a
    // KeyPress. MatchKeyRow must then return the item's own id when the focus is outside a text
    // field.
    for (const MenuLayout& menu : MainMenus())
        for (int id : menu.ids) {
            if (id < 0 || id == ID_RECORD)  // Ctrl+Alt+R is the global hot key, not a key of the window
                continue;
            const wxString text = wxString::FromUTF8(FindCommand(id)->menuText);
            if (!text.Contains("\t"))
                continue;
            SCOPED_TRACE(text.ToStdString());
            const std::unique_ptr<wxAcceleratorEntry> shown(wxAcceleratorEntry::Create(text));
            ASSERT_NE(shown, nullptr);
            const int flags = shown->GetFlags();
            const KeyPress press{shown->GetKeyCode(), (flags & wxACCEL_CTRL) != 0, (flags & wxACCEL_ALT) != 0,
                                 (flags & wxACCEL_SHIFT) != 0};
            EXPECT_EQ(MatchKeyRow(press, false), id);
        }
    // The fade-in text must parse to Ctrl and '+', not to a plain '+' key.
    const std::unique_ptr<wxAcceleratorEntry> fadeIn(wxAcceleratorEntry::Create(FindCommand(ID_FADE_IN)->menuText));
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(fadeIn->ToString(), "Ctrl++");
}

// KeyPress fields are, in order, code, ctrl, alt and shift, as built above. inText says whether a
// text field has the focus, and expected is the id matched, or -1 when no row applies.
struct KeyCase {
    KeyPress key;
    bool inText;
    int expected;
};

TEST(CommandTable, KeyRowsHonourTheTextFocus) {
    // Some presses reach the same command in several ways: Ctrl+'+', Ctrl+Shift+'=' and Ctrl with
    // the keypad '+' all give fade in. Ctrl+Q matches no row.
    const KeyCase cases[] = {
        {{WXK_SPACE}, false, ID_PLAY},
        {{WXK_SPACE}, true, -1},  // a blank typed into a tag field
        {{'P', true}, true, ID_PLAY},
        {{'C', true}, false, ID_COPY},
        {{'C', true}, true, -1},  // the text field copies its own text
        {{'V', true}, true, -1},
        {{WXK_DELETE}, true, -1},
        {{WXK_DELETE}, false, ID_DELETE},
        {{'O', true}, true, ID_OPEN},
        {{'W', true}, true, ID_CLOSE},
        {{'W', true, true}, true, ID_CLOSE_ALL},
        {{'+'}, false, ID_ZOOM_IN},
        {{WXK_NUMPAD_SUBTRACT}, false, ID_ZOOM_OUT},
        {{'-'}, true, -1},
        {{'+', true}, true, ID_FADE_IN},
        {{'=', true, false, true}, false, ID_FADE_IN},
        {{WXK_NUMPAD_ADD, true}, false, ID_FADE_IN},
        {{'-', true}, false, ID_FADE_OUT},
        {{'A', true}, false, KEY_SELECT_ALL},
        {{WXK_ESCAPE}, false, KEY_COLLAPSE_SELECTION},
        {{WXK_RIGHT, false, false, true}, false, KEY_CURSOR_RIGHT},
        {{WXK_LEFT}, true, -1},
        {{'Q', true}, false, -1},
    };
    // On failure the message shows the key code, the ctrl flag and the focus case.
    for (const KeyCase& c : cases)
        EXPECT_EQ(MatchKeyRow(c.key, c.inText), c.expected)
            << "key " << c.key.code << " ctrl " << c.key.ctrl << " in text " << c.inText;
}

}  // namespace
