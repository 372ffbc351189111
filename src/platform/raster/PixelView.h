// A read-only window on ARGB pixels owned by someone else (a Surface, a game's int array):
// the drawing context blits from these without copying.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kxemu::platform {

struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Pixels between the starts of two rows; negative for pictures stored bottom-up.
    std::ptrdiff_t pitch = 0;

    bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    const std::uint32_t* row(int y) const {
        return pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    }
};

} // namespace kxemu::platform
