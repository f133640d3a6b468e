#include "platform/fixed_text_measure.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/font.h>
#include <wx/fontutil.h>

#include "platform/unique_handle.h"

MeasuredText MeasureTextAt(const wxFont& font, const wxString& text, double dotsPerInch)
{
    MeasuredText measured;
    const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    if (info == nullptr || info->description == nullptr)
        return measured;
    // An image surface of its own: its font options (metrics hinted to whole
    // pixels) are those of the toolkit's memory contexts, and no window's
    // scale applies to it.
    const Owned<cairo_surface_t, cairo_surface_destroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    const Owned<cairo_t, cairo_destroy> cr(cairo_create(surface.get()));
    const Owned<PangoLayout, g_object_unref> layout(pango_cairo_create_layout(cr.get()));
    pango_cairo_context_set_resolution(pango_layout_get_context(layout.get()), dotsPerInch);
    pango_layout_context_changed(layout.get());
    pango_layout_set_font_description(layout.get(), info->description);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    pango_layout_set_text(layout.get(), utf8.data(), int(utf8.length()));
    pango_layout_get_pixel_size(layout.get(), &measured.width, &measured.height);
    const Owned<PangoLayoutIter, pango_layout_iter_free> iter(pango_layout_get_iter(layout.get()));
    measured.descent = measured.height - PANGO_PIXELS(pango_layout_iter_get_baseline(iter.get()));
    return measured;
}
