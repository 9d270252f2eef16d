/*
 * Exposes AccessibleSource objects to the GTK accessibility toolkit. AttachAccessible patches a
 * widget class's accessible look-up once per type, so the widget answers with a control object
 * that lists the widget's child windows and then the source's drawn parts; the part objects are
 * made on first request. Each object keeps a pointer to its source in qdata, and every interface
 * callback reads the source through it, answering with defaults when the pointer is null. The
 * destructor clears that pointer before dropping its reference, so objects the bridge still holds
 * never reach a deleted source. NotifyAccessibleChanged reports changes in the checked state and
 * the value, and changes in what is shown.
 */
#include "ui/AccessibleSource.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include <algorithm>
#include <map>

// Two object types carry a source to the accessibility bridge: one for a control's own widget
// (a container, so its child windows stay listed, followed by its drawn parts) and one for a drawn
// part. Both answer the action, value, text and (parts) component interfaces from the source.

struct AccessibleObjects {
    // Names the qdata slot that holds an object's source; the static local interns the string only
    // once.
    static GQuark SourceQuark() {
        static const GQuark quark = g_quark_from_static_string("cadenzo-accessible-source");
        return quark;
    }
    // Null for an object never bound, or once its source has been destroyed.
    static AccessibleSource* Source(gpointer object) {
        return static_cast<AccessibleSource*>(g_object_get_qdata(G_OBJECT(object), SourceQuark()));
    }
    // The link goes both ways. It records the checked state, so a later NotifyAccessibleChanged
    // announces only a real change.
    static void Bind(AccessibleSource* source, AtkObject* object) {
        g_object_set_qdata(G_OBJECT(object), SourceQuark(), source);
        source->m_object = object;
        source->m_checkedShown = source->AccessibleChecked();
    }
    static AtkObject* Object(AccessibleSource* source) { return static_cast<AtkObject*>(source->m_object); }
    static AtkObject* PartObject(AccessibleSource* part, AtkObject* parent);
};

namespace {

using Role = AccessibleSource::Role;

// Any value outside the switch falls back to the unknown role.
AtkRole ToAtk(Role role) {
    switch (role) {
    case Role::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case Role::RadioButton: return ATK_ROLE_RADIO_BUTTON;
    case Role::Slider: return ATK_ROLE_SLIDER;
    case Role::MenuBar: return ATK_ROLE_MENU_BAR;
    case Role::Menu: return ATK_ROLE_MENU;
    case Role::Canvas: return ATK_ROLE_CANVAS;
    case Role::Panel: return ATK_ROLE_PANEL;
    }
    return ATK_ROLE_UNKNOWN;
}

// Only these roles offer a single "click" action; sliders, menu bars, canvases and panels offer
// none.
bool HasAction(Role role) {
    return role == Role::PushButton || role == Role::RadioButton || role == Role::Menu;
}

// Strings handed to the bridge stay alive with their object until the next answer.
const gchar* Keep(gpointer object, const char* key, const wxString& text) {
    // Setting data again under the same key frees the previous copy with g_free, so each string
    // lives until the next answer for that key, or until the object goes.
    gchar* copy = g_strdup(text.utf8_str());
    g_object_set_data_full(G_OBJECT(object), key, copy, g_free);
    return copy;
}

// Disabled sources remove enabled and sensitive, whether they came from the widget's state set or
// from a part's fixed set.
void AddSourceStates(AccessibleSource* source, AtkStateSet* states) {
    if (source->AccessibleRole() == Role::RadioButton) {
        atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
        if (source->AccessibleChecked())
            atk_state_set_add_state(states, ATK_STATE_CHECKED);
    }
    if (!source->AccessibleEnabled()) {
        atk_state_set_remove_state(states, ATK_STATE_ENABLED);
        atk_state_set_remove_state(states, ATK_STATE_SENSITIVE);
    }
}

// --- interfaces shared by both types ---

gint ActionCount(AtkAction* action) {
    AccessibleSource* source = AccessibleObjects::Source(action);
    return source != nullptr && HasAction(source->AccessibleRole()) ? 1 : 0;
}

gboolean DoAction(AtkAction* action, gint i) {
    AccessibleSource* source = AccessibleObjects::Source(action);
    // Only index 0 exists. A disabled source reports failure without acting; otherwise the result
    // is whatever AccessibleAction returns.
    return i == 0 && source != nullptr && source->AccessibleEnabled() && source->AccessibleAction();
}

const gchar* ActionName(AtkAction* action, gint i) {
    return i == 0 && ActionCount(action) == 1 ? "click" : nullptr;
}

void InitAction(AtkActionIface* iface) {
    iface->get_n_actions = ActionCount;
    iface->do_action = DoAction;
    iface->get_name = ActionName;
}

// A source with no value reports 0.
void ValueAndText(AtkValue* value, gdouble* current, gchar** text) {
    AccessibleSource* source = AccessibleObjects::Source(value);
    const auto range = source != nullptr ? source->AccessibleValue() : std::nullopt;
    *current = range ? range->value : 0;
    // No text of its own: readers say the number.
    if (text != nullptr)
        *text = nullptr;
}

AtkRange* ValueRange(AtkValue* value) {
    AccessibleSource* source = AccessibleObjects::Source(value);
    const auto range = source != nullptr ? source->AccessibleValue() : std::nullopt;
    // Null when there is no value, so no range is offered.
    return range ? atk_range_new(range->minimum, range->maximum, nullptr) : nullptr;
}

void SetValue(AtkValue* value, gdouble newValue) {
    // The result of the set is dropped here; only the older interface below passes it back.
    if (AccessibleSource* source = AccessibleObjects::Source(value))
        source->SetAccessibleValue(newValue);
}

// The older form of the same questions, still asked by some readers.
void OldValue(AtkValue* value, GValue* out, int which) {
    AccessibleSource* source = AccessibleObjects::Source(value);
    const auto range = source != nullptr ? source->AccessibleValue() : std::nullopt;
    g_value_init(out, G_TYPE_DOUBLE);
    // which 0 gives the value, 1 the minimum, and anything else the maximum. For a range of 0.75
    // in [0, 1], which 1 yields 0.
    g_value_set_double(out, !range ? 0 : which == 0 ? range->value : which == 1 ? range->minimum : range->maximum);
}

gboolean OldSetValue(AtkValue* value, const GValue* in) {
    AccessibleSource* source = AccessibleObjects::Source(value);
    // Accepts only a GValue holding a double.
    return source != nullptr && G_VALUE_HOLDS_DOUBLE(in) && source->SetAccessibleValue(g_value_get_double(in));
}

void InitValue(AtkValueIface* iface) {
    iface->get_value_and_text = ValueAndText;
    iface->get_range = ValueRange;
    iface->set_value = SetValue;
    // Lambdas without captures convert to plain function pointers, which fit these C interface
    // slots.
    iface->get_current_value = [](AtkValue* v, GValue* out) { OldValue(v, out, 0); };
    iface->get_minimum_value = [](AtkValue* v, GValue* out) { OldValue(v, out, 1); };
    iface->get_maximum_value = [](AtkValue* v, GValue* out) { OldValue(v, out, 2); };
    iface->set_current_value = OldSetValue;
}

wxString SourceText(gpointer object) {
    AccessibleSource* source = AccessibleObjects::Source(object);
    return source != nullptr ? source->AccessibleText() : wxString();
}

// An end below zero or past the text means the end of the text, and start is clamped into [0,
// end]. For "Volume" with 2 and -1 this returns "lume". The caller owns the copy.
gchar* TextRange(AtkText* text, gint start, gint end) {
    const wxString whole = SourceText(text);
    const int length = static_cast<int>(whole.length());
    if (end < 0 || end > length)
        end = length;
    start = std::max(0, std::min(start, end));
    return g_strdup(whole.Mid(start, end - start).utf8_str());
}

void InitText(AtkTextIface* iface) {
    iface->get_text = TextRange;
    iface->get_character_count = [](AtkText* text) { return static_cast<gint>(SourceText(text).length()); };
    // There is no caret, so it always reports 0.
    iface->get_caret_offset = [](AtkText*) { return 0; };
    iface->get_character_at_offset = [](AtkText* text, gint offset) -> gunichar {
        const wxString whole = SourceText(text);
        // Offsets outside the text yield character 0.
        return offset >= 0 && static_cast<size_t>(offset) < whole.length() ? static_cast<gunichar>(whole[offset].GetValue()) : 0;
    };
}

// Sources give screen rectangles. For window coordinates the parent's window-minus-screen offset
// is added: with the parent at screen (300, 200) and window (50, 40), a part at (320, 210) reports
// (70, 50).
void PartExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
    AccessibleSource* source = AccessibleObjects::Source(component);
    wxRect rect = source != nullptr ? source->AccessibleScreenRect() : wxRect();
    if (type == ATK_XY_WINDOW && source != nullptr) {
        // Relative to the top-level window: the parent's window offset is the same as ours.
        AtkObject* parent = atk_object_get_parent(ATK_OBJECT(component));
        if (parent != nullptr && ATK_IS_COMPONENT(parent)) {
            gint sx = 0, sy = 0, wx = 0, wy = 0;
            atk_component_get_extents(ATK_COMPONENT(parent), &sx, &sy, nullptr, nullptr, ATK_XY_SCREEN);
            atk_component_get_extents(ATK_COMPONENT(parent), &wx, &wy, nullptr, nullptr, ATK_XY_WINDOW);
            rect.Offset(wx - sx, wy - sy);
        }
    }
    *x = rect.x;
    *y = rect.y;
    *width = rect.width;
    *height = rect.height;
}

void InitComponent(AtkComponentIface* iface) {
    iface->get_extents = PartExtents;
}

} // namespace

// --- the control type: a container accessible of the control's widget ---

struct CzControlAccessible {
    // A GObject instance struct must start with its parent's instance, so casts between the two
    // work.
    GtkContainerAccessible parent;
};
struct CzControlAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};

// Registers the control type under the GTK container accessible and defines
// cz_control_accessible_parent_class, which the overrides below call into.
G_DEFINE_TYPE_WITH_CODE(CzControlAccessible, cz_control_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, InitAction)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, InitValue)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, InitText))

static void cz_control_accessible_init(CzControlAccessible*) {}

static void cz_control_accessible_class_init(CzControlAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    // Unbound objects fall back to the parent class's name.
    atk->get_name = [](AtkObject* object) -> const gchar* {
        AccessibleSource* source = AccessibleObjects::Source(object);
        return source != nullptr ? Keep(object, "cadenzo-name", source->AccessibleName())
                                 : ATK_OBJECT_CLASS(cz_control_accessible_parent_class)->get_name(object);
    };
    atk->get_role = [](AtkObject* object) {
        AccessibleSource* source = AccessibleObjects::Source(object);
        return source != nullptr ? ToAtk(source->AccessibleRole()) : ATK_ROLE_UNKNOWN;
    };
    atk->ref_state_set = [](AtkObject* object) {
        AtkStateSet* states = ATK_OBJECT_CLASS(cz_control_accessible_parent_class)->ref_state_set(object);
        if (AccessibleSource* source = AccessibleObjects::Source(object))
            AddSourceStates(source, states);
        return states;
    };
    // The widget's own children come first, and the source's parts are counted after them.
    atk->get_n_children = [](AtkObject* object) {
        gint count = ATK_OBJECT_CLASS(cz_control_accessible_parent_class)->get_n_children(object);
        if (AccessibleSource* source = AccessibleObjects::Source(object))
            count += static_cast<gint>(source->AccessibleParts().size());
        return count;
    };
    // With 2 child windows and 3 parts, index 3 maps to parts[1], and index 5 and above gives
    // null. ref_child must return a new reference, hence the g_object_ref.
    atk->ref_child = [](AtkObject* object, gint i) -> AtkObject* {
        const gint windows = ATK_OBJECT_CLASS(cz_control_accessible_parent_class)->get_n_children(object);
        if (i < windows)
            return ATK_OBJECT_CLASS(cz_control_accessible_parent_class)->ref_child(object, i);
        AccessibleSource* source = AccessibleObjects::Source(object);
        if (source == nullptr)
            return nullptr;
        const auto parts = source->AccessibleParts();
        if (static_cast<size_t>(i - windows) >= parts.size())
            return nullptr;
        return ATK_OBJECT(g_object_ref(AccessibleObjects::PartObject(parts[i - windows], object)));
    };
}

// --- the part type: a drawn part of a control ---

struct CzPartAccessible {
    // Parts have no widget, so they derive from the plain object and also implement Component to
    // report their rectangle.
    AtkObject parent;
};
struct CzPartAccessibleClass {
    AtkObjectClass parent_class;
};

G_DEFINE_TYPE_WITH_CODE(CzPartAccessible, cz_part_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, InitAction)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, InitValue)
                                G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, InitText)
                                    G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, InitComponent))

static void cz_part_accessible_init(CzPartAccessible*) {}

static void cz_part_accessible_class_init(CzPartAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = [](AtkObject* object) -> const gchar* {
        AccessibleSource* source = AccessibleObjects::Source(object);
        // Gives an empty name rather than null once the source is gone.
        return Keep(object, "cadenzo-name", source != nullptr ? source->AccessibleName() : wxString());
    };
    atk->get_role = [](AtkObject* object) {
        AccessibleSource* source = AccessibleObjects::Source(object);
        return source != nullptr ? ToAtk(source->AccessibleRole()) : ATK_ROLE_UNKNOWN;
    };
    atk->ref_state_set = [](AtkObject* object) {
        AtkStateSet* states = atk_state_set_new();
        AccessibleSource* source = AccessibleObjects::Source(object);
        // A part whose source is gone reports only defunct.
        if (source == nullptr) {
            atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
            return states;
        }
        // A bound part is always visible, showing, enabled and sensitive, and then AddSourceStates
        // can take away the last two.
        const AtkStateType shown[] = {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE};
        atk_state_set_add_states(states, const_cast<AtkStateType*>(shown), 4);
        AddSourceStates(source, states);
        return states;
    };
    // Looks itself up among the parent's children. Each reference is dropped at once, since only
    // identity is compared; -1 without a parent or a match.
    atk->get_index_in_parent = [](AtkObject* object) -> gint {
        AtkObject* parent = atk_object_get_parent(object);
        if (parent == nullptr)
            return -1;
        const gint count = atk_object_get_n_accessible_children(parent);
        for (gint i = 0; i < count; ++i) {
            AtkObject* child = atk_object_ref_accessible_child(parent, i);
            if (child != nullptr)
                g_object_unref(child);
            if (child == object)
                return i;
        }
        return -1;
    };
}

// Made once, on the first request through ref_child, and reused after that. The source holds the
// reference from g_object_new, and the parent is set before binding.
AtkObject* AccessibleObjects::PartObject(AccessibleSource* part, AtkObject* parent) {
    if (part->m_object == nullptr) {
        auto* object = ATK_OBJECT(g_object_new(cz_part_accessible_get_type(), nullptr));
        atk_object_set_parent(object, parent);
        Bind(part, object);
    }
    return Object(part);
}

// Clearing the back pointer first makes any object the bridge still holds answer as unbound
// instead of reaching this deleted source.
AccessibleSource::~AccessibleSource() {
    if (m_object == nullptr)
        return;
    g_object_set_qdata(G_OBJECT(m_object), AccessibleObjects::SourceQuark(), nullptr);
    g_object_unref(m_object);
}

namespace {

// Names the widget's qdata slot that holds its control object.
GQuark WidgetObjectQuark() {
    static const GQuark quark = g_quark_from_static_string("cadenzo-accessible-object");
    return quark;
}

using GetAccessibleFn = AtkObject* (*)(GtkWidget*);

// The widget classes whose accessible object look-up answers with a source's object first, and
// their own look-up for every other widget.
std::map<GType, GetAccessibleFn>& OwnLookups() {
    // Maps each patched widget type to its original look-up.
    static std::map<GType, GetAccessibleFn> lookups;
    return lookups;
}

// A widget with an attached object returns it without a new reference. Any other widget walks up
// its type chain to the nearest patched type and uses that type's original look-up; if none is
// found it gets null.
AtkObject* SourcedAccessible(GtkWidget* widget) {
    if (auto* object = static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), WidgetObjectQuark())))
        return object;
    for (GType type = G_OBJECT_TYPE(widget); type != 0; type = g_type_parent(type)) {
        const auto own = OwnLookups().find(type);
        if (own != OwnLookups().end())
            return own->second(widget);
    }
    return nullptr;
}

void ReleaseWidgetObject(GtkWidget* widget, gpointer) {
    // Steal removes the pointer without running any notify, and unsetting the widget keeps the
    // object from pointing at a destroyed widget. Only the widget's reference is dropped; the
    // source keeps its own.
    auto* object = static_cast<AtkObject*>(g_object_steal_qdata(G_OBJECT(widget), WidgetObjectQuark()));
    if (object == nullptr)
        return;
    gtk_accessible_set_widget(GTK_ACCESSIBLE(object), nullptr);
    g_object_unref(object);
}

} // namespace

void AccessibleSource::AttachAccessible(wxWindow* window) {
    GtkWidget* widget = window->GetHandle();
    // Does nothing without a native widget, or when this source is already attached.
    if (widget == nullptr || m_object != nullptr)
        return;
    // The toolkit asks the widget's class for the accessible object; that class learns once to
    // hand out a source's object where a widget has one.
    const GType type = G_OBJECT_TYPE(widget);
    auto* widgetClass = GTK_WIDGET_CLASS(g_type_class_peek(type));
    // A subclass can inherit SourcedAccessible from a patched parent. Recording that as its
    // original would make SourcedAccessible call itself, hence the second check.
    if (OwnLookups().count(type) == 0 && widgetClass->get_accessible != SourcedAccessible) {
        OwnLookups()[type] = widgetClass->get_accessible;
        widgetClass->get_accessible = SourcedAccessible;
    }
    auto* object = ATK_OBJECT(g_object_new(cz_control_accessible_get_type(), "widget", widget, nullptr));
    atk_object_initialize(object, widget);
    g_object_set_qdata(G_OBJECT(widget), WidgetObjectQuark(), object);
    g_signal_connect(widget, "destroy", G_CALLBACK(ReleaseWidgetObject), nullptr);
    // The widget's reference goes when the widget is destroyed; this source holds a second one.
    AccessibleObjects::Bind(this, ATK_OBJECT(g_object_ref(object)));
}

// Nothing is sent before the source is attached. Checked is sent only on a change, value-changed
// only when the source has a value, and visible-data-changed every time.
void AccessibleSource::NotifyAccessibleChanged() {
    AtkObject* object = AccessibleObjects::Object(this);
    if (object == nullptr)
        return;
    const bool checked = AccessibleChecked();
    if (checked != m_checkedShown) {
        m_checkedShown = checked;
        atk_object_notify_state_change(object, ATK_STATE_CHECKED, checked);
    }
    if (const auto range = AccessibleValue())
        g_signal_emit_by_name(object, "value-changed", range->value, nullptr);
    g_signal_emit_by_name(object, "visible-data-changed");
}
