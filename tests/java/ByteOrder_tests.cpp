// Numbers of every width in both byte orders, loaded and stored against bytes written out by
// hand.
#include "java/io/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using java::io::loadBigEndian;
using java::io::loadLittleEndian;
using java::io::storeBigEndian;
using java::io::storeLittleEndian;

// The first and last bytes have their top bit set, so a load that sign-extends a byte shows up in
// either order: 0x81 would become a huge number.
constexpr std::array<std::uint8_t, 8> kBytes = {0x81, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8};

} // namespace

// Size 3 has no integer type of its own, so it shows that the width is a byte count: 81 02 03 is
// 0x810203 or 0x030281.
TEST(ByteOrder, LoadsEveryWidthInBothOrders) {
    const struct {
        int size;
        std::uint64_t big;
        std::uint64_t little;
    } cases[] = {
        {1, 0x81, 0x81},
        {2, 0x8102, 0x0281},
        {3, 0x810203, 0x030281},
        {4, 0x81020304, 0x04030281},
        {8, 0x81020304050607F8ull, 0xF807060504030281ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(loadBigEndian(kBytes.data(), c.size), c.big);
        EXPECT_EQ(loadLittleEndian(kBytes.data(), c.size), c.little);
        // One byte longer than the widest value, so out[size] exists even for size 8.
        std::array<std::uint8_t, 9> out{};
        storeBigEndian(out.data(), c.big, c.size);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + c.size, kBytes.begin()));
        // Clears the big-endian result, which would otherwise already satisfy the next comparison.
        out.fill(0);
        storeLittleEndian(out.data(), c.little, c.size);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + c.size, kBytes.begin()));
        EXPECT_EQ(out[c.size], 0) << "wrote past its width";
    }
}

TEST(ByteOrder, StoresOnlyTheLowBytesOfWideValues) {
    std::array<std::uint8_t, 2> out{};
    storeBigEndian(out.data(), 0xFFFFFFFFFFFF1234ull, 2);
    EXPECT_EQ(out, (std::array<std::uint8_t, 2>{0x12, 0x34}));
    storeLittleEndian(out.data(), 0xFFFFFFFFFFFF1234ull, 2);
    EXPECT_EQ(out, (std::array<std::uint8_t, 2>{0x34, 0x12}));
}
