// The filtered text box: real keys typed into number and time boxes on the test display.
#include "UiTestSupport.h"
#include "ui/FilteredInputBox.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

// Each case builds its own frame and box, so text, range and focus don't carry over between cases.
struct BoxUnderTest {
    ShownFrame frame;
    SpecInputBox* box = new SpecInputBox(frame.get(), wxID_ANY, "", wxPoint(10, 10), wxSize(120, 24));
};

struct NumberCase {
    double minimum, maximum;
    const char* initial;
    long caret; // -1: the whole text selected
    std::vector<int> keys;
    const char* expected;
};

// Letters, '-' and '.' are dropped. A typed value outside the range is pulled to the nearer end: 7
// to 5, 0 to 1, 7000 to 5000. In -100..0, "40" becomes "-40" and "-400" becomes "-100".
TEST(SpecInputBox, NumberBoxFiltersKeysAndKeepsItsRange) {
    const NumberCase cases[] = {
        {-1, -1, "", 0, {'a', '1', '-', 'b', '2', '.'}, "12"},
        {1, 5, "", 0, {'7'}, "5"},
        {1, 5, "", 0, {'0'}, "1"},
        {1, 5, "3", -1, {'4'}, "4"},
        {0, 5000, "", 0, {'7', '0', '0', '0'}, "5000"},
        {-100, 0, "", 0, {'4', '0'}, "-40"},
        {-100, 0, "", 0, {'-', '4', '0', '0'}, "-100"},
        {0, 500, "123", 3, {WXK_BACK}, "12"},
        {0, 500, "123", 0, {WXK_DELETE}, "23"},
        {0, 5000, "123", 3, {WXK_LEFT, WXK_LEFT, '4'}, "1423"},
        {0, 500, "12", 2, {'x', '3'}, "123"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.minimum << ".." << c.maximum << " from \""
                                        << c.initial << "\"");
        BoxUnderTest t;
        t.box->SetRange(c.minimum, c.maximum);
        t.box->ChangeValue(c.initial);
        t.box->SetFocus();
        PumpEvents(150); // the focus arrives and selects the text before the test places the caret
        // A caret of -1 means the typed key replaces the whole selected text.
        if (c.caret < 0)
            t.box->SelectAll();
        else
            t.box->SetInsertionPoint(c.caret);
        TypeKeys(t.box, c.keys);
        EXPECT_EQ(t.box->GetValue(), c.expected);
    }
}

struct TimeCase {
    const char* initial;
    long caret;
    std::vector<int> keys;
    const char* expected;
    long expectedCaret;
};

// Digits overwrite in place and the caret jumps over colons: 1, 2 and 3 from position 0 give
// 12:30:00 with the caret at 4. At position 8 nothing is typed. Backspace at 3 zeroes the digit at
// 1 and moves there. Delete at 2 zeroes the digit at 3 and keeps the caret. The arrows skip the
// colon. Text not shaped like a time starts over from zeros.
TEST(SpecInputBox, TimeBoxOverwritesDigitsAndSkipsColons) {
    const TimeCase cases[] = {
        {"00:00:00", 0, {'1', '2', '3'}, "12:30:00", 4},
        {"12:34:56", 8, {'9'}, "12:34:56", 8},
        {"12:34:56", 3, {WXK_BACK}, "10:34:56", 1},
        {"12:34:56", 0, {WXK_BACK}, "12:34:56", 0},
        {"12:34:56", 2, {WXK_DELETE}, "12:04:56", 2},
        {"12:34:56", 8, {WXK_DELETE}, "12:34:56", 8},
        {"12:34:56", 1, {WXK_RIGHT}, "12:34:56", 3},
        {"12:34:56", 3, {WXK_LEFT}, "12:34:56", 1},
        {"12:34:56", 8, {WXK_RIGHT}, "12:34:56", 8},
        {"12:34:56", 0, {WXK_LEFT, 'a', '-'}, "12:34:56", 0},
        {"garbage", 0, {'5'}, "50:00:00", 1},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.initial << "\" caret " << c.caret);
        BoxUnderTest t;
        t.box->SetMode(SpecInputBox::kTime);
        t.box->ChangeValue(c.initial);
        t.box->SetFocus();
        PumpEvents(150); // the focus arrives and selects the text before the test places the caret
        t.box->SetInsertionPoint(c.caret);
        TypeKeys(t.box, c.keys);
        EXPECT_EQ(t.box->GetValue(), c.expected);
        EXPECT_EQ(t.box->GetInsertionPoint(), c.expectedCaret);
    }
}

// The seconds are hours * 3600 + minutes * 60 + seconds, with no limit of 59: 00:90:00 gives 5400,
// and 99:99:99 gives 356400 + 5940 + 99 = 362439. Any text not shaped dd:dd:dd gives -1 and then
// reads 00:00:00.
TEST(SpecInputBox, SecondsOfATimeText) {
    const struct {
        const char* text;
        long seconds;
        const char* after;
    } cases[] = {
        {"00:90:00", 5400, "00:90:00"}, {"01:02:03", 3723, "01:02:03"},
        {"99:99:99", 362439, "99:99:99"}, {"1:02:03", -1, "00:00:00"},
        {"00-00:00", -1, "00:00:00"},    {"", -1, "00:00:00"},
    };
    BoxUnderTest t;
    t.box->SetMode(SpecInputBox::kTime);
    for (const auto& c : cases) {
        t.box->ChangeValue(c.text);
        EXPECT_EQ(t.box->GetSeconds(), c.seconds) << c.text;
        EXPECT_EQ(t.box->GetValue(), c.after) << c.text;
    }
    // In number mode, GetSeconds gives -1 and leaves a time-shaped text untouched.
    t.box->SetMode(SpecInputBox::kNumber);
    t.box->ChangeValue("00:00:10");
    EXPECT_EQ(t.box->GetSeconds(), -1);
    EXPECT_EQ(t.box->GetValue(), "00:00:10");
}

// Focus first goes to another control, so the click brings focus into the box. It must then select
// all four characters of "1234".
TEST(SpecInputBox, FirstClickIntoANumberBoxSelectsItsText) {
    ShownFrame frame;
    auto* other = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(10, 60), wxSize(120, 24));
    auto* box = new SpecInputBox(frame.get(), wxID_ANY, "1234", wxPoint(10, 10), wxSize(120, 24));
    other->SetFocus();
    PumpEvents(50);
    wxUIActionSimulator sim;
    sim.MouseMove(box->GetScreenRect().GetLeftTop() + wxPoint(30, 12));
    PumpEvents(20);
    sim.MouseClick();
    PumpEvents(50);
    EXPECT_TRUE(box->HasFocus());
    long from = 0, to = 0;
    box->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 4);
}

} // namespace
