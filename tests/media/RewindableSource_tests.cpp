/*
 * Checks that a source wrapped around an in-memory one can be rewound to a mark, and that the mark
 * is lost once reading goes past its limit. readAll drains the source from its current position,
 * so what it returns after a reset shows where the reset landed.
 */
#include "platform/audio/private/RewindableSource.h"

#include <gtest/gtest.h>

#include <numeric>

using kxemu::platform::audio::MemoryByteSource;
using kxemu::platform::audio::RewindableSource;

namespace {

std::vector<std::uint8_t> readAll(RewindableSource& source, std::size_t chunk) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(chunk);
    while (std::size_t n = source.read(buffer.data(), buffer.size())) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return out;
}

} // namespace

TEST(RewindableSource, ReplaysFromTheMarkAsOftenAsAsked) {
    std::vector<std::uint8_t> data(1000);
    std::iota(data.begin(), data.end(), 0);
    RewindableSource source(std::make_unique<MemoryByteSource>(data.data(), data.size()));
    source.mark(1000);
    // The first two sizes leave a short last read (1000 = 15 * 64 + 40 = 142 * 7 + 6), while 5000
    // asks for more than the source holds.
    for (std::size_t chunk : {std::size_t{64}, std::size_t{7}, std::size_t{5000}}) {
        EXPECT_EQ(readAll(source, chunk), data);
        std::string error;
        ASSERT_TRUE(source.reset(error)) << error;
    }
    // Rewinding halfway through also goes back to the mark.
    std::vector<std::uint8_t> part(300);
    EXPECT_EQ(source.read(part.data(), part.size()), 300u);
    std::string error;
    ASSERT_TRUE(source.reset(error));
    EXPECT_EQ(readAll(source, 100), data);
}

TEST(RewindableSource, ReadingPastTheLimitLosesTheMark) {
    std::vector<std::uint8_t> data(1000, 7);
    RewindableSource source(std::make_unique<MemoryByteSource>(data.data(), data.size()));
    std::string error;
    EXPECT_FALSE(source.reset(error)) << "no mark yet";
    // One byte less than the data, so draining it oversteps the limit by one.
    source.mark(999);
    EXPECT_EQ(readAll(source, 128).size(), 1000u);
    error.clear();
    EXPECT_FALSE(source.reset(error));
    EXPECT_EQ(error, "Resetting to invalid mark");
}
