/*
 * Checks the byte-level streams and the text encoding under them. Values written through a
 * DataOutputStream land in a byte array, which a DataInputStream then reads back in the same
 * order; the bytes carry no type marks, so the order of the reads must match the writes.
 */
#include "java/io.h"
#include "java/io/ModifiedUtf8.h"

#include <gtest/gtest.h>

using namespace java::io;
using java::lang::Array;
using java::lang::String;

TEST(DataStreams, RoundTripEveryPrimitiveBigEndian) {
    auto bytes = std::make_shared<ByteArrayOutputStream>();
    DataOutputStream out(bytes);
    out.writeBoolean(true);
    out.writeByte(-2);
    out.writeShort(0x1234);
    out.writeChar(0xFFFF);
    out.writeInt(-123456789);
    out.writeLong(0x0102030405060708LL);
    out.writeFloat(1.5f);
    out.writeDouble(-0.25);
    out.writeUTF("h\xC3\xA9llo");
    Array<jbyte> data = bytes->toByteArray();
    // The boolean and the byte take one byte each, so the short starts at index 2.
    EXPECT_EQ(data[2], 0x12); // big-endian short
    EXPECT_EQ(data[3], 0x34);

    DataInputStream in(std::make_shared<ByteArrayInputStream>(data));
    EXPECT_TRUE(in.readBoolean());
    EXPECT_EQ(in.readByte(), -2);
    EXPECT_EQ(in.readShort(), 0x1234);
    EXPECT_EQ(in.readChar(), 0xFFFF);
    EXPECT_EQ(in.readInt(), -123456789);
    EXPECT_EQ(in.readLong(), 0x0102030405060708LL);
    EXPECT_EQ(in.readFloat(), 1.5f);
    EXPECT_EQ(in.readDouble(), -0.25);
    EXPECT_EQ(in.readUTF(), String("h\xC3\xA9llo"));
    // At the end of the data, read returns -1 while readInt throws.
    EXPECT_EQ(in.read(), -1);
    EXPECT_THROW(in.readInt(), EOFException);
}

TEST(ModifiedUtf8, EncodesNulAsTwoBytesAndRejectsMalformedInput) {
    const std::u16string withNul{u'a', 0, 0xD83D, 0xDE00};
    const auto encoded = ModifiedUtf8::encode(String(withNul));
    // NUL becomes C0 80, and each half of the surrogate pair is encoded alone in three bytes,
    // giving 1 + 2 + 3 + 3 = 9.
    EXPECT_EQ(encoded,
              (std::vector<std::uint8_t>{'a', 0xC0, 0x80, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}));
    EXPECT_EQ(ModifiedUtf8::decode(encoded.data(), encoded.size()).units(), withNul);
    // In order: a two-byte and a three-byte form cut short, a continuation byte without a lead,
    // the four-byte form of standard UTF-8, and a lead followed by a plain letter.
    for (const std::vector<std::uint8_t>& bad : {std::vector<std::uint8_t>{0xC3},
                                                 {0xE0, 0x80},
                                                 {0x80},
                                                 {0xF0, 0x90, 0x80, 0x80},
                                                 {0xC3, 0x41}}) {
        EXPECT_THROW(ModifiedUtf8::decode(bad.data(), bad.size()), UTFDataFormatException);
    }
}

TEST(ByteArrayInputStream, ReadsInChunksAndSkips) {
    Array<jbyte> src{1, 2, 3, 4, 5};
    // Only the slice 2, 3, 4 is visible, and reset returns to its start, not to index 0 of the
    // array.
    ByteArrayInputStream in(src, 1, 3);
    EXPECT_EQ(in.available(), 3);
    Array<jbyte> buf(10);
    EXPECT_EQ(in.read(buf, 0, 10), 3);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(in.read(buf, 0, 10), -1);
    in.reset();
    EXPECT_EQ(in.skip(100), 3);
    // The stream is used up here, yet the range is still checked: 8 + 5 exceeds the buffer's 10.
    EXPECT_THROW(in.read(buf, 8, 5), java::lang::IndexOutOfBoundsException);
}
