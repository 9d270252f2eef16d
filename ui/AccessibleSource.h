#pragma once
// What a skinned control, or a part that a window draws itself (a radio mark, a menu title), tells
// assistive technology: its name, role, state, value, text and default action. The toolkit's
// accessibility bridge reads it through the object that AttachAccessible gives the control's widget.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <optional>
#include <vector>

class wxWindow;

class AccessibleSource {
public:
    enum class Role { PushButton, RadioButton, Slider, MenuBar, Menu, Canvas, Panel };
    struct Range {
        double value;
        double minimum;
        double maximum;
    };

    AccessibleSource() = default;
    AccessibleSource(const AccessibleSource&) = delete;
    AccessibleSource& operator=(const AccessibleSource&) = delete;
    // Assistive technology may hold the object longer; it then reads an empty, defunct object.
    virtual ~AccessibleSource();

    virtual Role AccessibleRole() const = 0;
    virtual wxString AccessibleName() const = 0;
    virtual bool AccessibleChecked() const { return false; }
    virtual bool AccessibleEnabled() const { return true; }
    // A value within a range (sliders); none by default.
    virtual std::optional<Range> AccessibleValue() const { return std::nullopt; }
    // Sets the value as the user would, change event included; false when not settable.
    virtual bool SetAccessibleValue(double /*value*/) { return false; }
    // Text read out for the control (the waveform's position and selection); empty by default.
    virtual wxString AccessibleText() const { return wxString(); }
    // Starts the default action as a click would (later, from the event loop); false when there is
    // none.
    virtual bool AccessibleAction() { return false; }
    // Where a drawn part lies on the screen (parts only; controls answer through their widget).
    virtual wxRect AccessibleScreenRect() const { return wxRect(); }
    // The parts this control draws itself, listed after its child windows.
    virtual std::vector<AccessibleSource*> AccessibleParts() { return {}; }

    // Tells listeners that the name, state, value or text changed.
    void NotifyAccessibleChanged();

protected:
    // Makes this the accessible description of window's widget; call once, from the control's
    // constructor, before anything asked the widget for its accessible object.
    void AttachAccessible(wxWindow* window);

private:
    friend struct AccessibleObjects;
    void* m_object = nullptr;  // the toolkit's accessible object, one reference held
    bool m_checkedShown = false;
};
