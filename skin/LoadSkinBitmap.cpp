/*
 * Decodes the embedded PNG bytes of skin pictures into bitmaps and pairs each 1x picture with its
 * 2x picture in a bundle.
 */
#include "skin/SkinImages.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/vector.h>

wxBitmap LoadSkinBitmap(const unsigned char* bytes, std::size_t size)
{
    // Null or empty input gives an invalid bitmap without reaching the decoder.
    if (bytes == nullptr || size == 0)
        return {};
    // A damaged picture must not pop up the toolkit's error box: it simply stays invalid.
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes, size);
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG, 0))
        return {};
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

wxBitmapBundle LoadSkinBundle(const SkinImage& image)
{
    const wxBitmap normal = LoadSkinBitmap(image.data, image.size);
    if (!normal.IsOk())
        return {};
    const wxBitmap doubled = LoadSkinBitmap(image.data2x, image.size2x);
    // The 2x picture is used only at exactly double size, e.g. 46 x 54 needs 92 x 108; otherwise
    // the bundle holds the 1x picture alone.
    if (!doubled.IsOk() || doubled.GetSize() != normal.GetSize() * 2)
        return wxBitmapBundle::FromBitmap(normal);
    wxVector<wxBitmap> both;
    both.push_back(normal);
    both.push_back(doubled);
    return wxBitmapBundle::FromBitmaps(both);
}
