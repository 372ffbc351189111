// Small pictures written as text for pixel tests: one character per pixel, each character
// standing for a colour from a legend, so an expected image reads like the picture it is.
// Header-only so that the raster and graphics test binaries can both use it.
#pragma once

#include "platform/raster/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kxtest {

using Legend = std::map<char, std::uint32_t>;

namespace detail {

inline std::string hex(std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08X", v);
    return buffer;
}

} // namespace detail

// A surface from rows of legend characters (all rows equally long).
inline kxemu::platform::Surface surfaceFromArt(const std::vector<std::string>& rows,
                                               const Legend& legend) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    kxemu::platform::Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface.row(y)[x] = legend.at(rows[y].at(x));
        }
    }
    return surface;
}

// The surface as rows of legend characters; a colour without a character shows as '?'.
inline std::vector<std::string> artFromSurface(const kxemu::platform::Surface& surface,
                                               const Legend& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < surface.height(); ++y) {
        std::string row;
        for (int x = 0; x < surface.width(); ++x) {
            char symbol = '?';
            for (const auto& [key, colour] : legend) {
                if (colour == surface.row(y)[x]) {
                    symbol = key;
                    break;
                }
            }
            row += symbol;
        }
        rows.push_back(row);
    }
    return rows;
}

// Success when every pixel is equal; otherwise the first differing pixels and their values.
inline ::testing::AssertionResult surfaceEquals(const kxemu::platform::Surface& actual,
                                                const kxemu::platform::Surface& expected) {
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    std::ostringstream differences;
    int count = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t a = actual.row(y)[x];
            const std::uint32_t e = expected.row(y)[x];
            if (a != e && ++count <= 8) {
                differences << "\n  (" << x << "," << y << "): " << detail::hex(a) << ", expected "
                            << detail::hex(e);
            }
        }
    }
    if (count == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << count << " pixels differ:" << differences.str();
}

// Like surfaceEquals against a picture in legend characters, showing the actual picture.
inline ::testing::AssertionResult surfaceMatches(const kxemu::platform::Surface& actual,
                                                 const std::vector<std::string>& expected,
                                                 const Legend& legend) {
    ::testing::AssertionResult result = surfaceEquals(actual, surfaceFromArt(expected, legend));
    if (!result) {
        result << "\nactual picture:";
        for (const std::string& row : artFromSurface(actual, legend)) {
            result << "\n  " << row;
        }
    }
    return result;
}

} // namespace kxtest
