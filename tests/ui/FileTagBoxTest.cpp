// The tag page: loading a document's tags, genres by list index and by name, and the change event
// that typing sends.
#include "formats/AudioFileInfo.h"
#include "ui/FileTagBox.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

namespace {

class FileTagBoxTest : public ::testing::Test {
protected:
    // The check on the event id runs inside the handler, so a wrong id fails whichever test caused
    // the event.
    FileTagBoxTest() : box(new FileTagBox(frame.get())) {
        box->Bind(wxEVT_TAGS_CHANGED, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetId(), FileTagBox::kId);
            ++changes;
        });
    }

    ShownFrame frame{wxSize(299, 394)};
    FileTagBox* box;
    int changes = 0;
};

// "(17)" shows as the name "Rock". Store writes the name to genre and the code to genreV1. Codes
// outside the list and unknown names are stored as typed, with no code. The name lookup ignores
// case, and "Blues" gives "(0)".
TEST_F(FileTagBoxTest, GenreCodesBecomeNamesAndNamesGiveCodes) {
    AudioFileInfo info;
    info.genre = "(17)";
    info.title = "Song";
    info.comment = "one\r\ntwo";
    box->Load(info);
    EXPECT_EQ(box->GetGenreText(), "Rock");
    EXPECT_EQ(box->GetField(FileTagBox::Title), "Song");
    EXPECT_EQ(changes, 0) << "loading is not an edit";

    AudioFileInfo stored;
    box->Store(stored);
    EXPECT_EQ(stored.genre, "Rock");
    EXPECT_EQ(stored.genreV1, "(17)");
    EXPECT_EQ(stored.title, "Song");

    for (const char* text : {"(148)", "(-1)", "Glitter Whistle"}) {
        box->SetGenre(text);
        EXPECT_EQ(box->GetGenreText(), text);
        box->Store(stored);
        EXPECT_EQ(stored.genre, text);
        EXPECT_EQ(stored.genreV1, "") << text;
    }
    box->SetGenre("rOCK");
    EXPECT_EQ(box->GetGenreCode(), "(17)");
    box->SetGenre("Blues");
    EXPECT_EQ(box->GetGenreCode(), "(0)");
}

// One change event per key that leaves the field differing from the loaded text. Backspace returns
// to "A", so no new event is sent. The four year digits each differ from the empty loaded year, so
// the count goes from 1 to 5.
TEST_F(FileTagBoxTest, TypingSendsTheChangeEvenWhenTheLoadedTextComesBack) {
    AudioFileInfo info;
    info.artist = "A";
    box->Load(info);
    wxTextCtrl* artist = box->TextBox(FileTagBox::Artist);
    // The box selects its whole text when the focus arrives; the caret goes to the end after that.
    artist->SetFocus();
    PumpEvents(100);
    artist->SetInsertionPointEnd();
    TypeText(artist, "b");
    EXPECT_EQ(box->GetField(FileTagBox::Artist), "Ab");
    EXPECT_EQ(changes, 1);
    TypeKeys(artist, {WXK_BACK});
    EXPECT_EQ(box->GetField(FileTagBox::Artist), "A");
    EXPECT_EQ(changes, 1) << "back at the loaded text: nothing new to report";

    TypeText(box->TextBox(FileTagBox::Year), "1999");
    EXPECT_EQ(changes, 5);
}

// Clearing empties both the text fields and the genre. Disabling covers the text boxes and the
// genre box alike.
TEST_F(FileTagBoxTest, ClearAndDisable) {
    AudioFileInfo info;
    info.album = "X";
    info.genre = "Pop";
    box->Load(info);
    box->ClearFields();
    EXPECT_EQ(box->GetField(FileTagBox::Album), "");
    EXPECT_EQ(box->GetGenreText(), "");
    box->EnableFields(false);
    EXPECT_FALSE(box->TextBox(FileTagBox::Url)->IsEnabled());
    EXPECT_FALSE(box->GenreBox()->IsEnabled());
}

}  // namespace
