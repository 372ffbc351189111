// A raster picture: width x height 32-bit ARGB pixels (0xAARRGGBB, not premultiplied), rows
// stored top to bottom with a pitch of `width` pixels.
#pragma once

#include "platform/raster/PixelView.h"

#include <cstdint>
#include <vector>

namespace kxemu::platform {

class Surface {
public:
    Surface() = default;
    // A surface filled with `argb`; sizes below zero count as zero.
    Surface(int width, int height, std::uint32_t argb = 0)
        : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
          m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), argb) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Pixels between the starts of two rows.
    int pitch() const { return m_width; }
    std::uint32_t* pixels() { return m_pixels.data(); }
    const std::uint32_t* pixels() const { return m_pixels.data(); }
    std::uint32_t* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* row(int y) const {
        return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
    }
    // All pixels, for drawing this surface somewhere.
    PixelView view() const { return PixelView{m_pixels.data(), m_width, m_height, m_width}; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace kxemu::platform
