// Two screenshots of the same moment compared pixel by pixel, allowing what two renderers may
// differ by: a colour one level off, or a pixel drawn one position away.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kxtest {

// The largest difference of the red, green and blue levels of two 0xRRGGBB colours.
inline int channelDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

struct FrameDifference {
    int different = 0; // pixels not exactly equal
    int displaced = 0; // of those, pixels whose colour is not found one pixel around either way
};

// `a` and `b` are width × height pictures of 0xRRGGBB pixels, top row first.
FrameDifference compareFrames(int width, int height, const std::vector<std::uint32_t>& a,
                              const std::vector<std::uint32_t>& b);

} // namespace kxtest
