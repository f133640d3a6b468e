// A white cairo image surface to draw glyphs on, and where its ink lies:
// the glyph tests check what a run draws by the pixels it darkens.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <cairo.h>

// Where ink lies in a region of a surface, in whole pixels; empty when the
// region has none.
struct InkBox {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;

    bool Empty() const { return left < 0; }
    int Width() const { return Empty() ? 0 : right - left + 1; }
    int Height() const { return Empty() ? 0 : bottom - top + 1; }
    double CentreX() const { return (left + right + 1) / 2.0; }
};

class InkSurface {
public:
    InkSurface(int width, int height)
        : m_width(width), m_height(height),
          m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          m_cr(cairo_create(m_surface))
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
    }
    ~InkSurface()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    InkSurface(const InkSurface&) = delete;
    InkSurface& operator=(const InkSurface&) = delete;

    cairo_t* Context() const { return m_cr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Whether the pixel at (x, y) holds ink (glyphs condensed to a few
    // pixels are drawn in light grey).
    bool InkAt(int x, int y) const
    {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
        return ((pixel >> 16) & 0xFF) < 224;
    }

    // Whether column `x` holds any ink.
    bool InkInColumn(int x) const
    {
        for (int y = 0; y < m_height; ++y) {
            if (InkAt(x, y))
                return true;
        }
        return false;
    }

    // The box around the ink of columns [from, to) (the whole surface by
    // default).
    InkBox Ink(int from = 0, int to = -1) const
    {
        InkBox box;
        if (to < 0 || to > m_width)
            to = m_width;
        for (int x = std::max(from, 0); x < to; ++x) {
            for (int y = 0; y < m_height; ++y) {
                if (!InkAt(x, y))
                    continue;
                if (box.Empty()) {
                    box = {x, x, y, y};
                    continue;
                }
                box.right = x;
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }

    // The columns with ink, as runs "from-to".
    std::vector<std::pair<int, int>> InkRuns() const
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < m_width; ++x) {
            if (!InkInColumn(x))
                continue;
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.push_back({x, x});
        }
        return runs;
    }

    // Whether every pixel is as on `other` (of the same size).
    bool SameInkAs(const InkSurface& other) const
    {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (InkAt(x, y) != other.InkAt(x, y))
                    return false;
            }
        }
        return true;
    }

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};
