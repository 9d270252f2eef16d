#include "ui/CompactChoice.h"

#include <gtk/gtk.h>

namespace {

// The list is a tree of theme widgets (box, button, text cell, arrow); each carries its own padding.
void ApplyToTree(GtkWidget* widget, gpointer provider) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), ApplyToTree, provider);
}

} // namespace

CompactChoice::CompactChoice(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             const wxArrayString& choices)
    : wxChoice(parent, id, pos, size, choices) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider,
                                    "* { min-height: 0; min-width: 0; padding: 0 2px; margin: 0; }"
                                    " arrow { min-width: 12px; min-height: 12px; }",
                                    -1, nullptr);
    ApplyToTree(m_widget, provider);
    g_object_unref(provider);
    // The text is cut only by the list's edge, not shortened with an ellipsis beforehand.
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(m_widget));
    for (GList* cell = cells; cell; cell = cell->next)
        g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_NONE, "xpad", 0, nullptr);
    g_list_free(cells);
    // The small size of the dialogs' own texts, so that the longest item fits a narrow list.
    wxFont font = GetFont();
    font.SetPointSize(8);
    SetFont(font);
    SetSize(size);
}
