#include "ui/FlickFreeButton.h"

#include <gtk/gtk.h>
#include <wx/tooltip.h>

namespace {

// A disabled button would show its disabled picture half transparent (the toolkit dims whatever a
// disabled image button shows); the skin's disabled picture is already the finished look, so it is
// drawn as it is, centred like the toolkit centres it.
gboolean DrawDisabledPicture(GtkWidget* image, cairo_t* cr, FlickFreeButton* button)
{
    if (button->IsEnabled())
        return FALSE;
    const wxBitmap picture = button->GetBitmapDisabled();
    if (picture.IsOk()) {
        GtkAllocation area;
        gtk_widget_get_allocation(image, &area);
        picture.Draw(cr, (area.width - static_cast<int>(picture.GetLogicalWidth())) / 2,
                     (area.height - static_cast<int>(picture.GetLogicalHeight())) / 2);
    }
    return TRUE;
}

} // namespace

FlickFreeButton::FlickFreeButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : wxBitmapButton(parent, id, wxBitmapBundle(), pos, size, wxBORDER_NONE)
{
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    // The pictures carry every state; the desktop theme must not add its own frame, padding,
    // backgrounds or icon effects around them.
    GTKApplyCssStyle("* { background: none; border: none; box-shadow: none; outline: none;"
                     " padding: 0; margin: 0; min-width: 0; min-height: 0;"
                     " -gtk-icon-effect: none; }");
}

void FlickFreeButton::DoSetBitmap(const wxBitmapBundle& bitmap, State which)
{
    wxBitmapButton::DoSetBitmap(bitmap, which);
    // The toolkit makes the image widget, the button's only child, with the first picture.
    GtkWidget* image = gtk_bin_get_child(GTK_BIN(m_widget));
    if (image != nullptr && image != hookedImage_) {
        g_signal_connect(image, "draw", G_CALLBACK(DrawDisabledPicture), this);
        hookedImage_ = image;
    }
}

void FlickFreeButton::SetAccessibleName(const wxString& name)
{
    atk_object_set_name(gtk_widget_get_accessible(m_widget), name.utf8_str());
}

void FlickFreeButton::DoSetToolTip(wxToolTip* tip)
{
    wxBitmapButton::DoSetToolTip(tip);
    if (tip != nullptr)
        SetAccessibleName(tip->GetTip());
}
