// The desktop's fallback text font: one TrueType face at one pixel size, rendered one bit per
// pixel (no anti-aliasing, as the phone fonts look) straight into an ARGB surface.
#pragma once

#include "platform/raster/Surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kxemu::platform {

// A rectangle of surface pixels, left/top inclusive, right/bottom exclusive.
struct PixelBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class SystemFont {
public:
    // Opens the face in `fontPath` at `pixelSize` pixels per em. A font that cannot be
    // opened measures nothing and draws nothing (isLoaded() is false).
    SystemFont(const std::string& fontPath, int pixelSize);
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // The host's fallback font: Liberation Sans Bold (metric twin of Arial Bold) at 12 points,
    // 12 pixels at the desktop's 72 dots per inch, made on first use and kept for the run.
    static SystemFont& fallbackFont();

    bool isLoaded() const;
    int pixelSize() const { return m_pixelSize; }
    // The pen advance of `text` in pixels.
    int measure(std::u16string_view text);
    // Draws `text` in the opaque colour `argb` with the pen starting at x and the baseline on
    // row baselineY; only pixels inside both `clip` and the surface change. Safe to call from
    // several threads.
    void drawText(Surface& target, const PixelBounds& clip, std::u16string_view text, int x,
                  int baselineY, std::uint32_t argb);

private:
    struct Glyph;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_pixelSize = 0;
};

} // namespace kxemu::platform
