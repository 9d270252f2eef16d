// Mnemonic letters of a menu's labels.
#include "ui/Mnemonics.h"

#include <gtest/gtest.h>

namespace {

TEST(MnemonicsTest, EachLabelGetsAFreeLetterWordStartsFirst) {
    const struct {
        std::vector<wxString> labels;
        std::vector<wxString> marked;
    } cases[] = {
        {{"File", "Edit", "View", "Help"}, {"&File", "&Edit", "&View", "&Help"}},
        // A taken first letter moves to the next word's start, then to any free letter.
        {{"Save", "Save As...", "Select all"}, {"&Save", "Save &As...", "S&elect all"}},
        // The shortcut is kept and never marked; case does not matter for taken letters.
        {{"Open...\tCtrl+O", "open cue\tCtrl+U"}, {"&Open...\tCtrl+O", "open &cue\tCtrl+U"}},
        // A label with no free letter stays unmarked; "&" in a text is doubled.
        {{"A", "a", "Q & A"}, {"&A", "a", "&Q && A"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddMnemonics(c.labels), c.marked) << c.labels.front();
}

} // namespace
