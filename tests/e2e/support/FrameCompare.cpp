// Frame comparison: a differing pixel counts as displaced unless each picture has the other's
// colour (within one level per channel) at that place or one of its eight neighbours.
#include "support/FrameCompare.h"

namespace kxtest {

namespace {

bool withinOnePixel(int width, int height, const std::vector<std::uint32_t>& in, int x, int y,
                    std::uint32_t colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                channelDistance(in[static_cast<std::size_t>(ny) * width + nx], colour) <= 1) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

FrameDifference compareFrames(int width, int height, const std::vector<std::uint32_t>& a,
                              const std::vector<std::uint32_t>& b) {
    FrameDifference difference;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (a[i] == b[i]) {
                continue;
            }
            ++difference.different;
            if (!withinOnePixel(width, height, b, x, y, a[i]) ||
                !withinOnePixel(width, height, a, x, y, b[i])) {
                ++difference.displaced;
            }
        }
    }
    return difference;
}

} // namespace kxtest
