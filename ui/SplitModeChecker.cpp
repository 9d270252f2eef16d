/*
 * Builds the splitting-method panel from five radio rows, three input boxes, three silence sliders
 * and four skinned buttons, and reports changes to its parent as command events. Selecting a mode
 * enables only that mode's box or expert button, resets the boxes, leaves expert mode and sends a
 * params-changed event. The expert buttons of modes 3 and 4 show or hide the sliders and the
 * Defaults button and move the action button, announcing the new layout. The radios are not child
 * windows: the panel paints them in Render and hit-tests them in OnLeftDown.
 */
#include "ui/SplitModeChecker.h"

#include "skin/SkinImages.h"
#include "ui/ClickCatcher.h"
#include "ui/FlickFreeButton.h"
#include "ui/MainGradient.h"
#include "ui/PageFrame.h"
#include "ui/SetButtonImages.h"
#include "ui/SilenceDetectorSlider.h"
#include "ui/FilteredInputBox.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/translation.h>

wxDEFINE_EVENT(wxEVT_SPLIT_PARAMS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_SPLIT_LAYOUT_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_SPLIT_START, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_REMOVE_SILENCE_START, wxCommandEvent);

namespace {

// Indexed by mode. wxTRANSLATE only marks the texts for extraction; wxGetTranslation translates
// them where they are used.
const char* const kModeTexts[SplitModeChecker::kModeCount] = {
    wxTRANSLATE("Split the file into equal parts"), wxTRANSLATE("Split the file into parts of size"),
    wxTRANSLATE("Split the file into parts of duration"), wxTRANSLATE("Split the file by silence"),
    wxTRANSLATE("Remove silence from the file")};
// One unit label per box row: the parts, size and duration boxes, in that order.
const char* const kUnitTexts[3] = {wxTRANSLATE("parts"), wxTRANSLATE("Mb"), wxTRANSLATE("h:m:s")};
const wxPoint kActionSimple(82, 160);
const wxPoint kActionExpert(156, 366);
const wxSize kActionSize(135, 20);
const char* const kZeroTime = "00:00:00";

// Radio rows are 25 pixels apart, from y 20 for mode 0 to y 120 for mode 4.
wxRect RadioRect(int mode) { return wxRect(8, 20 + 25 * mode, 180, 20); }
// Unit labels sit right of the boxes, 3 pixels lower than the box rows so that they line up with
// the box text.
wxRect UnitRect(int row) { return wxRect(260, 23 + 25 * row, 54, 20); }

SpecInputBox* MakeBox(wxWindow* parent, wxWindowID id, const char* text, int row, int mode,
                      int maxLength) {
    // The box for row r takes the y of radio row r (20 + 25 * r), so each of the first three modes
    // has its box beside its radio.
    auto* box = new SpecInputBox(parent, id, text, wxPoint(194, 20 + 25 * row), wxSize(60, 20),
                                 wxTE_RIGHT | wxTE_PROCESS_ENTER);
    box->SetMode(mode);
    // The length limit applies only to number boxes: 2 digits for parts (up to 99) and 4 for
    // megabytes (up to 9999). The time box ignores the 8 passed for it.
    if (mode == SpecInputBox::kNumber)
        box->SetMaxLength(maxLength);
    return box;
}

SilenceDetectorSlider* MakeSlider(wxWindow* parent, wxWindowID id, int y, const char* title,
                                  const char* unit, double minimum, double maximum, double value,
                                  std::array<int, 3> offsets) {
    auto* slider = new SilenceDetectorSlider(parent, id, wxPoint(8, y), wxSize(283, 60));
    slider->SetRange(minimum, maximum);
    slider->SetValue(value);
    slider->SetTitle(title);
    slider->SetUnit(unit);
    slider->SetLabelOffsets(offsets[0], offsets[1], offsets[2]);
    // Sliders start hidden; only expert mode shows them.
    slider->Hide();
    return slider;
}

// A whole decimal number of 0 or more, else -1.
int64_t ReadCount(const SpecInputBox* box) {
    long long value = 0;
    // ToLongLong fails on empty or non-numeric text, so "", "abc" and "-3" all give -1.
    if (!box->GetValue().ToLongLong(&value) || value < 0)
        return -1;
    return value;
}

} // namespace

SplitModeChecker::SplitModeChecker(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxTAB_TRAVERSAL, "panel");
    AttachAccessible(this);
    // The three boxes use rows 0 to 2, matching modes kEqualParts, kPartSize and kPartDuration.
    m_duration = MakeBox(this, kDurationId, kZeroTime, 2, SpecInputBox::kTime, 8);
    m_parts = MakeBox(this, kPartsId, "0", 0, SpecInputBox::kNumber, 2);
    m_size = MakeBox(this, kSizeId, "0", 1, SpecInputBox::kNumber, 4);

    m_action = new FlickFreeButton(this, kActionId, kActionSimple, kActionSize);
    m_defaults = new FlickFreeButton(this, kDefaultsId, wxPoint(8, 366), kActionSize);
    // No image is passed for the third state (nullptr), here and for every other skinned button in
    // this panel.
    SetButtonImages(m_defaults, &skin_split_default_normal, &skin_split_default_pressed, nullptr,
                    &skin_split_default_disabled);
    m_expertSplit = new FlickFreeButton(this, kExpertSplitId, wxPoint(192, 95), wxSize(97, 20));
    m_expertRemove = new FlickFreeButton(this, kExpertRemoveId, wxPoint(192, 120), wxSize(97, 20));
    SetExpertCaption(m_expertSplit, false);
    SetExpertCaption(m_expertRemove, false);

    // The sliders are stacked 65 pixels apart, at y 155, 220 and 285, under the radio rows.
    m_threshold = MakeSlider(this, kThresholdId, 155, _("Maximum silence level (threshold)"), "dB",
                             -100, 0, kDefaultThresholdDb, {12, 9, 2});
    m_minSilence = MakeSlider(this, kMinSilenceId, 220, _("Minimum silence duration"), "ms", 0, 5000,
                              kDefaultMinSilenceMs, {2, 11, 11});
    m_minSound = MakeSlider(this, kMinSoundId, 285, _("Minimum sound duration"), "ms", 0, 5000,
                            kDefaultMinSoundMs, {2, 11, 11});
    for (int mode = 0; mode < kModeCount; ++mode) {
        m_radios[mode] = std::make_unique<CZRadioButton>(this, RadioRect(mode));
        m_radios[mode]->SetLabel(wxGetTranslation(kModeTexts[mode]));
        m_radios[mode]->SetTextColour(m_textColour);
        // A press on a radio goes straight to SelectMode with its own index, so the captured mode
        // must be copied by value.
        m_radios[mode]->SetPressHandler([this, mode] { SelectMode(mode); });
    }
    m_defaults->SetAccessibleName(_("Default settings"));
    m_defaults->Hide();
    m_defaults->Disable();
    // GTK drops a press on a disabled box; a catcher over it hands the press to the panel, whose
    // click on a box selects that box's mode.
    m_catchers = {new ClickCatcher(this, m_parts), new ClickCatcher(this, m_size), new ClickCatcher(this, m_duration)};

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleExpert(m_expertSplit); }, kExpertSplitId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleExpert(m_expertRemove); }, kExpertRemoveId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Send(GetMode() == kSilenceRemove ? wxEVT_REMOVE_SILENCE_START : wxEVT_SPLIT_START);
    }, kActionId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RestoreDefaults(); }, kDefaultsId);
    // The id range 252 to 254 covers all three sliders.
    Bind(wxEVT_SLIDER_VALUE_CHANGED, [this](wxCommandEvent&) { ParamsChanged(); }, kThresholdId,
         kMinSoundId);
    // The range 255 to 257 includes the size box (256), so typing or Enter in any of the three
    // boxes reports a change.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ParamsChanged(); }, kPartsId, kDurationId);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ParamsChanged(); }, kPartsId, kDurationId);
    // Clicks on the panel itself reach OnLeftDown, which selects modes from radio rows and from
    // disabled boxes.
    Bind(wxEVT_LEFT_DOWN, &SplitModeChecker::OnLeftDown, this);
    Bind(wxEVT_PAINT, &SplitModeChecker::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});

    // Selecting mode 0 enables its box, places the action button and sends the first
    // params-changed event.
    SelectMode(kEqualParts);
}

SplitModeChecker::~SplitModeChecker() = default;

int SplitModeChecker::GetMode() const {
    // Returns the lowest selected index. SelectMode keeps exactly one radio selected, and
    // kModeCount (5) means none.
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (m_radios[mode]->IsSelected())
            return mode;
    }
    return kModeCount;
}

int SplitModeChecker::GetParts() const {
    const int64_t parts = ReadCount(m_parts);
    // Counts beyond INT32_MAX, for example 3000000000, give -1 rather than a truncated int.
    return parts > INT32_MAX ? -1 : static_cast<int>(parts);
}

int64_t SplitModeChecker::GetSizeMb() const { return ReadCount(m_size); }

int64_t SplitModeChecker::GetDurationMs() const {
    const long seconds = m_duration->GetSeconds();
    // The product is formed in int64_t, so long durations cannot overflow an int. Zero or negative
    // seconds give -1.
    return seconds > 0 ? static_cast<int64_t>(seconds) * 1000 : -1;
}

// The null checks give 0 for a slider that does not exist.
double SplitModeChecker::GetThresholdDb() const { return m_threshold ? m_threshold->GetValue() : 0; }

double SplitModeChecker::GetMinSilenceMs() const {
    return m_minSilence ? m_minSilence->GetValue() : 0;
}

double SplitModeChecker::GetMinSoundMs() const { return m_minSound ? m_minSound->GetValue() : 0; }

bool SplitModeChecker::IsExpertMode() const {
    // Shown state is the single record of expert mode, so SetExpertMode must show or hide all
    // three together.
    return m_threshold->IsShown() && m_minSilence->IsShown() && m_minSound->IsShown();
}

FlickFreeButton* SplitModeChecker::ExpertButton(int mode) const {
    // Only modes 3 and 4 have an expert button; other modes give nullptr.
    return mode == kSilenceSplit ? m_expertSplit : mode == kSilenceRemove ? m_expertRemove : nullptr;
}

bool SplitModeChecker::ShowsSimpleCaption(int mode) const {
    // Any mode other than 3 or 4 gives false.
    return mode == kSilenceSplit ? m_expertSplitSimple : mode == kSilenceRemove && m_expertRemoveSimple;
}

void SplitModeChecker::SelectMode(int mode) {
    // Out-of-range modes are ignored. Re-selecting the current mode keeps the user's box text,
    // because the reset below is skipped.
    if (mode < 0 || mode >= kModeCount || m_radios[mode]->IsSelected())
        return;
    // The radios are updated first: PlaceActionButton and the later steps read GetMode to choose
    // the split or remove images.
    for (int other = 0; other < kModeCount; ++other)
        m_radios[other]->SetSelected(other == mode);
    EnableControls(mode, true);
    SetExpertCaption(m_expertSplit, false);
    SetExpertCaption(m_expertRemove, false);
    // SetExpertMode does nothing when expert mode is already off, so the next call still refreshes
    // the action button for the new mode.
    SetExpertMode(false);
    PlaceActionButton(false);
    // The one change event is the step below.
    ResetValues();
    Refresh();
    ParamsChanged();
}

void SplitModeChecker::ResetValues() {
    // ChangeValue, unlike SetValue, emits no wxEVT_TEXT, so a reset alone never reaches
    // ParamsChanged.
    m_parts->ChangeValue("0");
    m_size->ChangeValue("0");
    m_duration->ChangeValue(kZeroTime);
}

void SplitModeChecker::SetExpertMode(bool on) {
    // The comparison makes repeated calls free and sends the layout event only on a real change.
    if (on == IsExpertMode())
        return;
    // The action button moves between its simple spot (82, 160) and its expert spot below the
    // sliders (156, 366).
    PlaceActionButton(on);
    m_defaults->Show(on);
    m_threshold->Show(on);
    m_minSilence->Show(on);
    m_minSound->Show(on);
    Refresh();
    Send(wxEVT_SPLIT_LAYOUT_CHANGED);
}

void SplitModeChecker::SetTextColour(const wxColour& colour) {
    m_textColour = colour;
    // Radios are painted by Render with their own colour; the unit labels read m_textColour during
    // painting, so both need the refresh.
    for (auto& radio : m_radios)
        radio->SetTextColour(colour);
    Refresh();
}

bool SplitModeChecker::Enable(bool on) {
    // A request that changes nothing returns false, as wxWindow::Enable does.
    if (on == IsThisEnabled())
        return false;
    // Only the current mode's box or expert button follows on. The others stay disabled so that
    // their clicks keep selecting modes.
    EnableControls(GetMode(), on);
    for (auto& radio : m_radios)
        radio->Enable(on);
    if (!on) {
        SetExpertCaption(m_expertSplit, false);
        SetExpertCaption(m_expertRemove, false);
        SetExpertMode(false);
    }
    return wxWindow::Enable(on);
}

void SplitModeChecker::EnableControls(int mode, bool on) {
    // Each control is enabled only when on is true and the mode is its own, so disabling turns all
    // five off.
    m_parts->Enable(on && mode == kEqualParts);
    m_size->Enable(on && mode == kPartSize);
    m_duration->Enable(on && mode == kPartDuration);
    m_expertSplit->Enable(on && mode == kSilenceSplit);
    m_expertRemove->Enable(on && mode == kSilenceRemove);
    // The catchers are updated after the boxes change state, so that they match the new enabled
    // state.
    for (ClickCatcher* catcher : m_catchers)
        catcher->FollowTarget();
}

std::vector<AccessibleSource*> SplitModeChecker::AccessibleParts() {
    std::vector<AccessibleSource*> parts;
    // Only the five radios are listed; the child windows are not added here.
    for (const auto& radio : m_radios)
        parts.push_back(radio.get());
    return parts;
}

void SplitModeChecker::SetExpertCaption(FlickFreeButton* button, bool simple) {
    (button == m_expertSplit ? m_expertSplitSimple : m_expertRemoveSimple) = simple;
    button->SetAccessibleName(simple ? _("Simple mode") : _("Expert mode"));
    if (simple)
        SetButtonImages(button, &skin_split_simple_normal, &skin_split_simple_pressed, nullptr,
                        &skin_split_simple_disabled);
    else
        SetButtonImages(button, &skin_split_expert_normal, &skin_split_expert_pressed, nullptr,
                        &skin_split_expert_disabled);
}

void SplitModeChecker::PlaceActionButton(bool expert) {
    // Mode 4 shows "remove" images and name; every other mode, including none selected, shows
    // "split".
    const bool remove = GetMode() == kSilenceRemove;
    if (remove)
        SetButtonImages(m_action,
                        expert ? &skin_split_remove_expert_normal : &skin_split_remove_simple_normal,
                        expert ? &skin_split_remove_expert_pressed : &skin_split_remove_simple_pressed,
                        nullptr,
                        expert ? &skin_split_remove_expert_disabled : &skin_split_remove_simple_disabled);
    else
        SetButtonImages(m_action,
                        expert ? &skin_split_split_expert_normal : &skin_split_split_simple_normal,
                        expert ? &skin_split_split_expert_pressed : &skin_split_split_simple_pressed,
                        nullptr,
                        expert ? &skin_split_split_expert_disabled : &skin_split_split_simple_disabled);
    // The button keeps its 135 x 20 size at either position.
    m_action->SetSize(wxRect(expert ? kActionExpert : kActionSimple, kActionSize));
    m_action->SetAccessibleName(remove ? _("Remove silence") : _("Split the file"));
}

void SplitModeChecker::ToggleExpert(FlickFreeButton* pressed) {
    FlickFreeButton* other = pressed == m_expertSplit ? m_expertRemove : m_expertSplit;
    // The other button is reset first, so at most one button ever shows "Simple mode".
    SetExpertCaption(other, false);
    const bool on = !IsExpertMode();
    // The pressed button shows "Simple mode" exactly while expert mode is on. For example, in mode
    // 3 with the sliders hidden, a press sets the caption to "Simple mode" and shows the sliders;
    // a second press reverses both.
    SetExpertCaption(pressed, on);
    SetExpertMode(on);
}

void SplitModeChecker::ParamsChanged() {
    // Defaults is enabled only while some slider is off its default. The int defaults are compared
    // with the double slider values.
    if (m_defaults)
        m_defaults->Enable(m_minSilence->GetValue() != kDefaultMinSilenceMs ||
                           m_threshold->GetValue() != kDefaultThresholdDb ||
                           m_minSound->GetValue() != kDefaultMinSoundMs);
    // The change event is sent whether or not the Defaults button changed.
    Send(wxEVT_SPLIT_PARAMS_CHANGED);
}

void SplitModeChecker::RestoreDefaults() {
    m_threshold->SetValue(kDefaultThresholdDb);
    m_minSilence->SetValue(kDefaultMinSilenceMs);
    m_minSound->SetValue(kDefaultMinSoundMs);
    // The change is reported explicitly after all three values are set, so the parent gets a
    // report even if SetValue sends none.
    ParamsChanged();
}

void SplitModeChecker::Send(const wxEventType& type) {
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    // ProcessEvent runs the handlers synchronously, before Send returns. As a command event it
    // moves on to the parent when the panel does not handle it.
    GetEventHandler()->ProcessEvent(event);
}

void SplitModeChecker::OnLeftDown(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    // Indexed by mode, like the rows: modes 3 and 4 have no box and are matched only by their
    // radio.
    SpecInputBox* boxes[3] = {m_parts, m_size, m_duration};
    for (int mode = 0; mode < kModeCount; ++mode) {
        const bool onBox = mode < 3 && boxes[mode]->GetRect().Contains(point);
        if (m_radios[mode]->HitTest(point) || onBox) {
            SelectMode(mode);
            // A click into the box is for typing there: it takes the keys, its whole text selected.
            if (onBox)
                boxes[mode]->TakeTyping();
            break;
        }
    }
    // Skip lets the default handling of the click go on after a mode is chosen.
    event.Skip();
}

void SplitModeChecker::Render(wxDC& dc) {
    // Layers: the main gradient, the unit labels, the page frame, then the radios on top.
    PaintMainGradientBehind(*this, dc);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(8);
    dc.SetFont(font);
    dc.SetTextForeground(m_textColour);
    for (int row = 0; row < 3; ++row)
        dc.DrawLabel(wxGetTranslation(kUnitTexts[row]), UnitRect(row), wxALIGN_LEFT | wxALIGN_TOP);
    PaintPageFrame(dc, *this);
    for (const auto& radio : m_radios)
        radio->Paint(dc);
}

void SplitModeChecker::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Render(dc);
}
