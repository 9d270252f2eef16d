#pragma once
// The splitting-method page of the side sheet: the user picks one of five ways to split the current
// file (or to remove its silence) and its parameters. It only collects input and tells its parent
// what changed; the parent places the cut lines or regions and runs the split.
#include "ui/CZRadioButton.h"

#include <wx/colour.h>
#include <wx/translation.h>
#include <wx/window.h>

#include <array>
#include <cstdint>
#include <memory>

class ClickCatcher;
class FlickFreeButton;
class SilenceDetectorSlider;
class SpecInputBox;

// All four are sent through the panel's own handler (reaching its parent) with the panel's id.
// After every mode selection, slider change, text change or Enter in a box, and "Default settings".
wxDECLARE_EVENT(wxEVT_SPLIT_PARAMS_CHANGED, wxCommandEvent);
// After expert mode was switched on or off (the sheet takes its other height).
wxDECLARE_EVENT(wxEVT_SPLIT_LAYOUT_CHANGED, wxCommandEvent);
// The action button in modes 0 to 3, and in mode 4.
wxDECLARE_EVENT(wxEVT_SPLIT_START, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_REMOVE_SILENCE_START, wxCommandEvent);

class SplitModeChecker : public wxWindow, public AccessibleSource {
public:
    static constexpr wxWindowID kId = 5;
    enum Mode { kEqualParts = 0, kPartSize = 1, kPartDuration = 2, kSilenceSplit = 3,
                kSilenceRemove = 4, kModeCount = 5 };
    static constexpr wxWindowID kActionId = 248;
    static constexpr wxWindowID kExpertSplitId = 249;
    static constexpr wxWindowID kExpertRemoveId = 250;
    static constexpr wxWindowID kThresholdId = 252;
    static constexpr wxWindowID kMinSilenceId = 253;
    static constexpr wxWindowID kMinSoundId = 254;
    static constexpr wxWindowID kPartsId = 255;
    static constexpr wxWindowID kSizeId = 256;
    static constexpr wxWindowID kDurationId = 257;
    static constexpr wxWindowID kDefaultsId = 258;
    static constexpr int kDefaultThresholdDb = -40;
    static constexpr int kDefaultMinSilenceMs = 500;
    static constexpr int kDefaultMinSoundMs = 150;

    SplitModeChecker(wxWindow* parent, wxWindowID id = kId, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxSize(299, 394));
    ~SplitModeChecker() override;

    // 0 to 4: the first selected radio; 5 when none is selected.
    int GetMode() const;
    // The boxes as whole numbers; -1 when a box holds no number.
    int GetParts() const;
    int64_t GetSizeMb() const;
    // -1 also for a zero duration; an invalid time is reset to "00:00:00".
    int64_t GetDurationMs() const;
    double GetThresholdDb() const;
    double GetMinSilenceMs() const;
    double GetMinSoundMs() const;
    // Expert mode is on exactly while the three sliders are shown.
    bool IsExpertMode() const;

    // Selects mode i, resets the boxes and leaves expert mode; nothing when i is already selected.
    void SelectMode(int mode);
    // Puts the three boxes back to their initial texts, without a change event.
    void ResetValues();
    void SetExpertMode(bool on);
    // Colour of the unit labels and of the radio texts.
    void SetTextColour(const wxColour& colour);
    // Only the selected mode's control follows on; turning off also leaves expert mode.
    bool Enable(bool on = true) override;
    // Clicks choose modes; the boxes take the focus instead.
    bool AcceptsFocus() const override { return false; }

    SpecInputBox* PartsBox() const { return m_parts; }
    SpecInputBox* SizeBox() const { return m_size; }
    SpecInputBox* DurationBox() const { return m_duration; }
    FlickFreeButton* ActionButton() const { return m_action; }
    FlickFreeButton* DefaultsButton() const { return m_defaults; }
    FlickFreeButton* ExpertButton(int mode) const;
    SilenceDetectorSlider* ThresholdSlider() const { return m_threshold; }
    SilenceDetectorSlider* MinSilenceSlider() const { return m_minSilence; }
    SilenceDetectorSlider* MinSoundSlider() const { return m_minSound; }
    const CZRadioButton& Radio(int mode) const { return *m_radios[mode]; }
    // True while the expert button of mode 3 or 4 shows "Simple mode".
    bool ShowsSimpleCaption(int mode) const;

    void Render(wxDC& dc);

    // AccessibleSource
    Role AccessibleRole() const override { return Role::Panel; }
    wxString AccessibleName() const override { return _("Splitting method"); }
    std::vector<AccessibleSource*> AccessibleParts() override;

private:
    // Enables the boxes and the expert buttons; a disabled box gets a catcher of its clicks.
    void EnableControls(int mode, bool on);
    void SetExpertCaption(FlickFreeButton* button, bool simple);
    void PlaceActionButton(bool expert);
    void ToggleExpert(FlickFreeButton* pressed);
    void ParamsChanged();
    void RestoreDefaults();
    void Send(const wxEventType& type);
    void OnLeftDown(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    SpecInputBox* m_duration = nullptr;
    SpecInputBox* m_parts = nullptr;
    SpecInputBox* m_size = nullptr;
    FlickFreeButton* m_action = nullptr;
    FlickFreeButton* m_defaults = nullptr;
    FlickFreeButton* m_expertSplit = nullptr;
    FlickFreeButton* m_expertRemove = nullptr;
    bool m_expertSplitSimple = false;  // the caption each expert button shows
    bool m_expertRemoveSimple = false;
    wxColour m_textColour = *wxWHITE;
    SilenceDetectorSlider* m_threshold = nullptr;
    SilenceDetectorSlider* m_minSilence = nullptr;
    SilenceDetectorSlider* m_minSound = nullptr;
    std::array<std::unique_ptr<CZRadioButton>, kModeCount> m_radios;
    std::array<ClickCatcher*, 3> m_catchers{};
};
