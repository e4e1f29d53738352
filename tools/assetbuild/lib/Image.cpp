/*
 * Draws SVG text into pixel images through librsvg and cairo, finds the part of an image worth
 * keeping, copies rectangles between images and writes PNG files. Cairo works directly on the
 * pixel vector, because Image has the same layout as its ARGB32 format: premultiplied, one native
 * 32-bit word a pixel. Trimming keeps the centre on a whole pixel offset, so that a trimmed frame
 * can be put back exactly where it was.
 */
#include "Image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>

namespace assetbuild
{

namespace
{
constexpr int kMaxSide = 8192; // pixels; no frame or sheet of the game comes near this

// Widens [lo, lo+len) by one so that 2*lo + len - full is even, i.e. the centre offset is whole.
void evenCentre(int& lo, int& len, int full)
{
    // With lo = 2, len = 5 and full = 10 the sum is -1, so len grows to 6. At the far edge lo
    // moves down instead. A rectangle over the full length gives 0 and returns here, so there is
    // always room to widen.
    if (((2 * lo + len - full) & 1) == 0) return;
    if (lo + len < full)
        ++len;
    else if (lo > 0)
    {
        --lo;
        ++len;
    }
}
} // namespace

bool renderSvg(const std::string& svg, Image& out, std::string& error)
{
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                   static_cast<gsize>(svg.size()), &err);
    if (!handle)
    {
        error = std::string("SVG does not parse: ") + (err ? err->message : "unknown error");
        if (err) g_error_free(err);
        return false;
    }
    gdouble w = 0, h = 0;
    // Checked before the buffer is allocated, so an odd document cannot ask for a huge one.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1 || w > kMaxSide ||
        h > kMaxSide)
    {
        error = "SVG has no usable size";
        g_object_unref(handle);
        return false;
    }
    out.w = static_cast<int>(w + 0.5);
    out.h = static_cast<int>(h + 0.5);
    // Cleared to transparent because the document is drawn over whatever the buffer holds. The
    // surface below borrows this memory, so px must not be resized until it is destroyed.
    out.px.assign(static_cast<size_t>(out.w) * out.h, 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.px.data()), CAIRO_FORMAT_ARGB32, out.w, out.h, out.w * 4);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(out.w), static_cast<double>(out.h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (!ok)
    {
        error = std::string("SVG does not render: ") + (err ? err->message : "unknown error");
        if (err) g_error_free(err);
    }
    cairo_destroy(cr);
    // Flushing makes cairo finish any pending drawing into px before the caller reads it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

Rect opaqueBounds(const Image& img)
{
    // The bounds start inside out; x1 still at -1 afterwards means no visible pixel was found.
    int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y) >> 24)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    Rect r;
    if (x1 < 0)
    {
        // A blank 10x10 image gives {4, 4, 2, 2}. The limits keep this inside images of a single
        // pixel, and with an odd side evenCentre widens it: side 7 gives x = 2 and w = 3.
        r = {std::max(0, img.w / 2 - 1), std::max(0, img.h / 2 - 1), std::min(2, img.w), std::min(2, img.h)};
    }
    else
        r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    evenCentre(r.x, r.w, img.w);
    evenCentre(r.y, r.h, img.h);
    return r;
}

// Overwrites pixels, alpha included, without blending. Parts outside the source or past the right
// or bottom edge of the target are cut off; x should not be negative, as such a row is skipped
// whole.
void blit(const Image& src, const Rect& from, Image& dst, int x, int y)
{
    for (int row = 0; row < from.h; ++row)
    {
        int sy = from.y + row, dy = y + row;
        if (sy < 0 || sy >= src.h || dy < 0 || dy >= dst.h) continue;
        // Cutting the source on the left shifts the target equally: from.x = -3 with x = 10 reads
        // from 0 and writes at 13.
        int sx = std::max(0, from.x), dx = x + (sx - from.x);
        int n = std::min({from.w - (sx - from.x), src.w - sx, dst.w - dx});
        if (n <= 0 || dx < 0) continue;
        std::memcpy(&dst.px[static_cast<size_t>(dy) * dst.w + dx],
                    &src.px[static_cast<size_t>(sy) * src.w + sx], static_cast<size_t>(n) * 4);
    }
}

bool writePng(const Image& img, const std::string& path, std::string& error)
{
    // Cairo wants a writable buffer, while img is const.
    std::vector<uint32_t> copy = img.px;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(copy.data()), CAIRO_FORMAT_ARGB32, img.w, img.h, img.w * 4);
    cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS)
    {
        error = path + ": cannot write PNG (" + cairo_status_to_string(st) + ")";
        return false;
    }
    return true;
}

} // namespace assetbuild
