/*
 * Checks a growable byte buffer with typed reads and writes, block and stream copies, text and
 * zlib compression. One position serves both reading and writing, so tests that read back what
 * they wrote first move it to 0. Expected results are mostly literal bytes, and compressed data
 * also goes through separate zlib helpers, so that matching mistakes in the two directions cannot
 * cancel out. Many failure cases also check that the contents and the position are what they were
 * before the call.
 */
#include "core/ByteArray.h"

#include "pictures/support/PngFiles.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using java::lang::Array;
using java::lang::String;
using kxemu::ByteArray;
using pictures_test::Bytes;

namespace {

// Takes the whole array whatever the position is, so checking the contents does not disturb a
// test's reads.
Bytes contents(const ByteArray& buffer) {
    return pictures_test::toBytes(buffer.getData());
}

// A buffer made from existing bytes starts at position 0 and can be read at once, while one filled
// by writes stands at its end.
ByteArray bufferOf(const Bytes& bytes) {
    return ByteArray(pictures_test::toArray(bytes));
}

} // namespace

TEST(ByteArray, ReadsIntegersInEitherByteOrder) {
    ByteArray buffer = bufferOf({0x00, 0x00, 0x00, 0x2A});
    EXPECT_EQ(buffer.readInt(), 42);
    buffer.setByteOrder(ByteArray::LITTLE_ENDIAN);
    buffer.setPosition(0);
    // The same four bytes now have 0x2A as the highest one, hence 42 shifted up by 24 bits.
    EXPECT_EQ(buffer.readInt(), 42 << 24);

    ByteArray eight = bufferOf({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF8});
    EXPECT_EQ(eight.readLong(), 0x01020304050607F8LL);
    eight.setPosition(0);
    eight.setByteOrder(ByteArray::LITTLE_ENDIAN);
    EXPECT_EQ(eight.readLong(), static_cast<jlong>(0xF807060504030201ULL));
    eight.setPosition(6);
    // The last two bytes are 07 F8; in little-endian order the second is the high one, giving
    // 0xF807, a negative short.
    EXPECT_EQ(eight.readShort(), static_cast<jshort>(0xF807));
    eight.setPosition(7);
    // 0xF8 is 248 unsigned, and 248 - 256 = -8 as a signed byte.
    EXPECT_EQ(eight.readByte(), static_cast<jbyte>(-8));
}

TEST(ByteArray, ReadsAndWritesNegativeIntsWithTheirSign) {
    struct Case {
        Bytes bytes;
        jint bigEndian;
        jint littleEndian;
    };
    // Bytes with the top bit set must be joined without spreading their sign: 00 00 00 80 is 128
    // in big-endian order, and would come out as -128 if the last byte were widened as signed.
    // Only the highest byte decides the sign of the result.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1, -1},
        {{0x80, 0x00, 0x00, 0x00}, std::numeric_limits<jint>::min(), 0x80},
        {{0x00, 0x00, 0x00, 0x80}, 0x80, std::numeric_limits<jint>::min()},
        {{0xFF, 0xFF, 0xFF, 0xFE}, -2, static_cast<jint>(0xFEFFFFFFu)},
        {{0xFE, 0xFF, 0xFF, 0xFF}, static_cast<jint>(0xFEFFFFFFu), -2},
        {{0xC4, 0x65, 0x36, 0x00}, -1000000000, 0x003665C4},
        {{0x7F, 0xFF, 0xFF, 0xFF}, std::numeric_limits<jint>::max(), -129},
    };
    for (const Case& c : cases) {
        // Reading and writing are each compared with the fixed bytes, not with each other, so the
        // same mistake in both would still show.
        for (const auto& [order, expected] :
             {std::pair{ByteArray::BIG_ENDIAN, c.bigEndian},
              std::pair{ByteArray::LITTLE_ENDIAN, c.littleEndian}}) {
            SCOPED_TRACE(testing::Message() << "value " << expected << ", order " << order);
            ByteArray read = bufferOf(c.bytes);
            read.setByteOrder(order);
            EXPECT_EQ(read.readInt(), expected);
            ByteArray written;
            written.setByteOrder(order);
            written.writeInt(expected);
            EXPECT_EQ(contents(written), c.bytes);
        }
    }
}

TEST(ByteArray, AnyByteOrderOtherThanOneIsBigEndian) {
    ByteArray buffer = bufferOf({0x12, 0x34});
    buffer.setByteOrder(7);
    // The odd value is stored and returned as given; only the reads and writes treat it as
    // big-endian.
    EXPECT_EQ(buffer.getByteOrder(), 7);
    EXPECT_EQ(buffer.readShort(), 0x1234);
}

TEST(ByteArray, WritesIntegersInEitherByteOrder) {
    ByteArray little;
    little.setByteOrder(ByteArray::LITTLE_ENDIAN);
    little.writeShort(0x1234);
    little.writeInt(0x0A0B0C0D);
    little.writeLong(0x0102030405060708LL);
    // Each number is reversed on its own, while the numbers stay in the order written. They follow
    // each other without padding: 2 + 4 + 8 = 14 bytes.
    EXPECT_EQ(contents(little),
              (Bytes{0x34, 0x12, 0x0D, 0x0C, 0x0B, 0x0A, 8, 7, 6, 5, 4, 3, 2, 1}));

    ByteArray big;
    // No order is set here, so this also checks that a new buffer is big-endian.
    big.writeShort(0x1234);
    big.writeInt(0x0A0B0C0D);
    big.writeLong(0x0102030405060708LL);
    EXPECT_EQ(contents(big), (Bytes{0x12, 0x34, 0x0A, 0x0B, 0x0C, 0x0D, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ByteArray, BooleansWriteFFAndReadAnyNonZeroAsTrue) {
    ByteArray buffer;
    buffer.writeBoolean(true);
    buffer.writeBoolean(false);
    EXPECT_EQ(contents(buffer), (Bytes{0xFF, 0x00}));
    // 0x01 is never written for true, but it must be read as true.
    ByteArray read = bufferOf({0x01, 0xFF, 0x00});
    EXPECT_TRUE(read.readBoolean());
    EXPECT_TRUE(read.readBoolean());
    EXPECT_FALSE(read.readBoolean());
}

TEST(ByteArray, FloatsAndDoublesRoundTripAndNaNIsCanonical) {
    for (jint order : {ByteArray::BIG_ENDIAN, ByteArray::LITTLE_ENDIAN}) {
        ByteArray buffer;
        buffer.setByteOrder(order);
        buffer.writeFloat(-1.5f);
        buffer.writeDouble(3.25e100);
        // The smallest positive float has a single bit set, so it would be lost if tiny values
        // were rounded to zero on the way.
        buffer.writeFloat(std::numeric_limits<float>::denorm_min());
        buffer.setPosition(0);
        EXPECT_EQ(buffer.readFloat(), -1.5f);
        EXPECT_EQ(buffer.readDouble(), 3.25e100);
        EXPECT_EQ(buffer.readFloat(), std::numeric_limits<float>::denorm_min());
    }
    ByteArray nan;
    // Both NaNs have the sign bit set, and the double also carries extra low bits. Writing
    // replaces them with the one standard pattern for each size, so the bytes do not depend on
    // which NaN came in.
    nan.writeFloat(-std::numeric_limits<float>::quiet_NaN());
    nan.writeDouble(std::bit_cast<double>(0xFFF0000000000123ULL));
    EXPECT_EQ(contents(nan), (Bytes{0x7F, 0xC0, 0, 0, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0}));
    nan.setPosition(0);
    EXPECT_TRUE(std::isnan(nan.readFloat()));
    EXPECT_TRUE(std::isnan(nan.readDouble()));
}

TEST(ByteArray, WritesGrowToExactlyTheNeededLengthAndKeepLaterBytes) {
    ByteArray buffer;
    // Only the low eight bits are kept: 0x1FF is stored as 0xFF.
    buffer.writeByte(0x1FF);
    EXPECT_EQ(buffer.length(), 1);
    EXPECT_EQ(buffer.getData().length(), 1);
    buffer.writeInt(0x01020304);
    EXPECT_EQ(buffer.length(), 5);
    EXPECT_EQ(buffer.getData().length(), 5);
    buffer.setPosition(1);
    // This refers to the buffer's own array and is not a copy. A copy would keep the old bytes and
    // no longer equal the buffer's data after the write below.
    const Array<jbyte> before = buffer.getData();
    buffer.writeShort(0xAABB); // inside the buffer: in place, no new array
    EXPECT_TRUE(buffer.getData() == before);
    EXPECT_EQ(contents(buffer), (Bytes{0xFF, 0xAA, 0xBB, 0x03, 0x04}));
    EXPECT_EQ(buffer.position(), 3);
    buffer.setPosition(4);
    buffer.writeShort(0x0506); // straddles the end: grows by one byte
    EXPECT_EQ(contents(buffer), (Bytes{0xFF, 0xAA, 0xBB, 0x03, 0x05, 0x06}));
    EXPECT_FALSE(buffer.getData() == before);
}

TEST(ByteArray, LengthChangesMovePositionBackWhenNeeded) {
    ByteArray buffer(10);
    buffer.setPosition(7);
    // Position 7 would lie beyond the new end, so it is pulled back to 2.
    buffer.setLength(2);
    EXPECT_EQ(buffer.length(), 2);
    EXPECT_EQ(buffer.position(), 2);
    // Growing again does not bring the old position back: it stays at 2, which leaves 5 - 2 = 3
    // bytes to read.
    buffer.setLength(5);
    EXPECT_EQ(buffer.position(), 2);
    EXPECT_EQ(buffer.available(), 3);
    buffer.setPosition(1);
    // Cuts the buffer at the current position, so one byte remains.
    buffer.truncate();
    EXPECT_EQ(buffer.length(), 1);

    ByteArray kept = bufferOf({1, 2, 3});
    // Growing keeps the old bytes and fills the new one with zero.
    kept.setLength(4);
    EXPECT_EQ(contents(kept), (Bytes{1, 2, 3, 0}));
}

TEST(ByteArray, ReadsPastTheEndFailWithoutMovingThePosition) {
    ByteArray buffer = bufferOf({1, 2, 3});
    buffer.setPosition(1);
    // Two bytes remain, too few for an int or a long. Nothing is consumed by the failed reads, so
    // the short below still finds both.
    EXPECT_THROW(buffer.readInt(), java::io::EOFException);
    EXPECT_THROW(buffer.readLong(), java::io::EOFException);
    EXPECT_EQ(buffer.position(), 1);
    EXPECT_EQ(buffer.readShort(), 0x0203);
    EXPECT_THROW(buffer.readByte(), java::io::EOFException);
    EXPECT_THROW(buffer.readBoolean(), java::io::EOFException);
    EXPECT_EQ(buffer.position(), 3);

    EXPECT_THROW(buffer.setPosition(-1), java::io::EOFException);
    // The position may equal the length, meaning the end of the data, but may not go past it.
    EXPECT_THROW(buffer.setPosition(4), java::io::EOFException);
    buffer.setPosition(3);

    ByteArray empty;
    Array<jbyte> target(4);
    // Asking for no bytes succeeds even at the end. Asking for one throws; it does not return -1
    // as a Java stream would.
    EXPECT_EQ(empty.read(target, 0, 0), 0);
    EXPECT_THROW(empty.read(target, 0, 1), java::io::EOFException);
}

TEST(ByteArray, BlockReadsAndWritesCopyTheirRange) {
    ByteArray buffer;
    // Offset 1 and count 3 select 8, 7 and 6 from the source array.
    buffer.write(Array<jbyte>{9, 8, 7, 6, 5}, 1, 3);
    EXPECT_EQ(contents(buffer), (Bytes{8, 7, 6}));
    buffer.write(Array<jbyte>{}, 0, 0);
    EXPECT_EQ(buffer.length(), 3);
    buffer.setPosition(0);
    Array<jbyte> target(5);
    EXPECT_EQ(buffer.read(target, 2, 3), 3);
    EXPECT_EQ(pictures_test::toBytes(target), (Bytes{0, 0, 8, 7, 6}));
    // Back at 0 the buffer has the three bytes asked for, so the error below can only come from
    // the target: 3 + 3 = 6 is past its length of 5.
    buffer.setPosition(0);
    EXPECT_THROW(buffer.read(target, 3, 3), java::lang::IndexOutOfBoundsException);
    EXPECT_THROW(buffer.write(target, -1, 2), java::lang::IndexOutOfBoundsException);
}

TEST(ByteArray, StreamsReadTheRestAndWriteEverything) {
    Bytes big(10000);
    for (std::size_t i = 0; i < big.size(); ++i) {
        // The low byte of i * 7 repeats only every 256 steps, so a lost, doubled or shifted piece
        // would show in the comparison.
        big[i] = static_cast<std::uint8_t>(i * 7);
    }
    java::io::ByteArrayInputStream in(pictures_test::toArray(big));
    ByteArray buffer;
    buffer.writeByte(0x55);
    // Reads the stream to its end and writes at the current position, after the single byte
    // already there.
    buffer.write(in);
    EXPECT_EQ(buffer.length(), 10001);
    EXPECT_EQ(buffer.position(), 10001);

    // Skips the leading 0x55, so the output must equal the stream's bytes alone.
    buffer.setPosition(1);
    java::io::ByteArrayOutputStream out;
    buffer.read(out);
    EXPECT_EQ(pictures_test::toBytes(out.toByteArray()), big);
    EXPECT_EQ(buffer.position(), buffer.length());
}

TEST(ByteArray, TextUsesModifiedUtf8WithALengthInTheByteOrder) {
    ByteArray empty;
    empty.writeUTF("");
    EXPECT_EQ(contents(empty), (Bytes{0x00, 0x00}));

    ByteArray zero;
    zero.writeUTF(String(std::u16string(1, u'\0')));
    // The zero character is encoded as C0 80, so encoded text has no zero bytes. The length counts
    // encoded bytes, here 2, and not characters.
    EXPECT_EQ(contents(zero), (Bytes{0x00, 0x02, 0xC0, 0x80}));

    // U+1F600 is two surrogates of three bytes each; U+00E9 two bytes; U+20AC three.
    const String text(u"A\u00E9\u20AC\U0001F600");
    ByteArray little;
    little.setByteOrder(ByteArray::LITTLE_ENDIAN);
    little.writeUTF(text);
    // The length is 1 + 2 + 3 + 3 + 3 = 12. Only this length follows the byte order; the text
    // bytes are the same in both.
    EXPECT_EQ(contents(little), (Bytes{12, 0, 'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0xBD,
                                       0xED, 0xB8, 0x80}));
    little.setPosition(0);
    EXPECT_EQ(little.readUTF(), text);
    EXPECT_EQ(little.available(), 0);
}

TEST(ByteArray, MalformedOrCutTextFails) {
    // C3 opens a two-byte character, but 28 is not a continuation byte.
    ByteArray malformed = bufferOf({0x00, 0x02, 0xC3, 0x28});
    EXPECT_THROW(malformed.readUTF(), java::io::UTFDataFormatException);

    ByteArray shortText = bufferOf({0x00, 0x03, 0x41, 0x42});
    EXPECT_THROW(shortText.readUTF(), java::io::EOFException);
    // The length was read and stays consumed, so the position is just after it. When the length
    // itself is cut short, as below, the position does not move.
    EXPECT_EQ(shortText.position(), 2);

    ByteArray noLength = bufferOf({0x00});
    EXPECT_THROW(noLength.readUTF(), java::io::EOFException);
    EXPECT_EQ(noLength.position(), 0);

    // In turn: a continuation byte with no start, a four-byte form that modified UTF-8 does not
    // have, a wrong third byte, and a character cut off by the declared length. The last is a
    // format error and not an end of file, because all the declared bytes are present.
    for (const Bytes& bad : {Bytes{0, 1, 0x80}, Bytes{0, 2, 0xF0, 0x80},
                             Bytes{0, 3, 0xE2, 0x82, 0x41}, Bytes{0, 1, 0xC3}}) {
        ByteArray buffer = bufferOf(bad);
        EXPECT_THROW(buffer.readUTF(), java::io::UTFDataFormatException);
    }
}

TEST(ByteArray, TextLongerThan65535EncodedBytesIsRefusedAndNothingWritten) {
    ByteArray buffer;
    buffer.writeByte(1);
    EXPECT_THROW(buffer.writeUTF(String(std::string(65536, 'x'))),
                 java::io::UTFDataFormatException);
    // Two-byte characters: 32768 of them encode to 65536 bytes.
    EXPECT_THROW(buffer.writeUTF(String(std::u16string(32768, u'\u00E9'))),
                 java::io::UTFDataFormatException);
    // Neither refused text left its two length bytes behind, so the size is settled before
    // anything is stored.
    EXPECT_EQ(buffer.length(), 1);
    EXPECT_EQ(buffer.position(), 1);
    // 65535 is the largest value the two length bytes can hold, so this text just fits.
    buffer.writeUTF(String(std::string(65535, 'x')));
    EXPECT_EQ(buffer.length(), 1 + 2 + 65535);
}

TEST(ByteArray, CompressThenDecompressGivesTheContentsBack) {
    Bytes original;
    for (int i = 0; i < 20000; ++i) {
        // The low byte depends on i * i modulo 2048, so the data repeats every 1024 bytes and is
        // sure to shrink. The largest square, 19999 * 19999, still fits an int.
        original.push_back(static_cast<std::uint8_t>((i * i) >> 3));
    }
    ByteArray buffer = bufferOf(original);
    buffer.setPosition(123); // the whole contents count, whatever the position
    buffer.compress();
    EXPECT_LT(buffer.length(), static_cast<jint>(original.size()));
    EXPECT_EQ(buffer.position(), buffer.length());
    EXPECT_EQ(pictures_test::zlibInflate(contents(buffer)), original);
    buffer.decompress();
    EXPECT_EQ(contents(buffer), original);
    // Decompressing leaves the position at the start, ready for reading, while compressing leaves
    // it at the end.
    EXPECT_EQ(buffer.position(), 0);
}

TEST(ByteArray, CompressionEndsTheCompressorItUsed) {
    ByteArray buffer = bufferOf({1, 2, 3});
    ByteArray::Compressor best(9);
    // The buffer ends the compressor passed to it, so each one serves a single call and a second
    // use throws.
    buffer.compress(best);
    EXPECT_TRUE(best.ended());
    EXPECT_THROW(buffer.compress(best), java::lang::IllegalStateException);
    ByteArray::Decompressor inflater;
    // This still finds the result of the first compression, so the refused second one did not
    // touch the contents.
    buffer.decompress(inflater);
    EXPECT_TRUE(inflater.ended());
    EXPECT_EQ(contents(buffer), (Bytes{1, 2, 3}));
    EXPECT_THROW(ByteArray::Compressor(10), java::lang::IllegalArgumentException);
}

TEST(ByteArray, MalformedCompressedDataFailsAndLeavesTheBufferUnchanged) {
    const Bytes valid = pictures_test::zlibCompress(Bytes(5000, 0x41), 6);
    Bytes corrupt = valid;
    corrupt[0] = 0x79; // not a zlib header
    // Drops the four checksum bytes and the last two bytes of the compressed data, so the end of
    // the stream is never reached.
    Bytes truncated(valid.begin(), valid.end() - 6);
    for (const Bytes& bad : {corrupt, truncated, Bytes{0x78}}) {
        ByteArray buffer = bufferOf(bad);
        // Position 1 is valid even for the one-byte input, and differs from 0, so a reset after
        // the failure would be noticed.
        buffer.setPosition(1);
        ByteArray::Decompressor inflater;
        EXPECT_THROW(buffer.decompress(inflater), java::io::IOException);
        EXPECT_TRUE(inflater.ended());
        EXPECT_EQ(contents(buffer), bad);
        EXPECT_EQ(buffer.position(), 1);

        // The first decompressor has ended and cannot be reused. The static form reports the same
        // bad data by returning null instead of throwing, and still ends the one it was given.
        ByteArray::Decompressor again;
        EXPECT_EQ(ByteArray::decompress(again, pictures_test::toArray(bad), 0,
                                        static_cast<jint>(bad.size())),
                  nullptr);
        EXPECT_TRUE(again.ended());
    }
}

TEST(ByteArray, DecompressStopsAtTheEndOfTheStreamWhenMoreDataFollows) {
    Bytes data = pictures_test::zlibCompress({'a', 'b', 'c'}, 6);
    // The bytes after the stream are neither an error nor kept: only the three decoded bytes
    // remain.
    data.insert(data.end(), 100, 0xEE);
    ByteArray buffer = bufferOf(data);
    buffer.decompress();
    EXPECT_EQ(contents(buffer), (Bytes{'a', 'b', 'c'}));
}

TEST(ByteArray, StaticFormsWorkOnARangeAndEndAtTheEnd) {
    const Array<jbyte> source{9, 9, 1, 2, 3, 4, 9};
    ByteArray::Compressor d;
    // Offset 2 and count 4 pick 1, 2, 3, 4 and leave out the nines on both sides.
    std::shared_ptr<ByteArray> compressed = ByteArray::compress(d, source, 2, 4);
    ASSERT_NE(compressed, nullptr);
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(compressed->position(), compressed->length());
    EXPECT_EQ(compressed->getByteOrder(), ByteArray::BIG_ENDIAN);
    EXPECT_EQ(pictures_test::zlibInflate(contents(*compressed)), (Bytes{1, 2, 3, 4}));

    ByteArray::Decompressor i;
    std::shared_ptr<ByteArray> restored =
        ByteArray::decompress(i, compressed->getData(), 0, compressed->length());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(contents(*restored), (Bytes{1, 2, 3, 4}));
    // The static form leaves the position at the end, unlike the member form, which leaves it at
    // 0. A caller must set it to 0 before reading.
    EXPECT_EQ(restored->position(), 4);
}

TEST(ByteArray, EmptyBuffersCompressAndDecompress) {
    ByteArray buffer;
    // No bytes at all are not a valid zlib stream, yet an empty buffer is accepted and stays
    // empty.
    buffer.decompress();
    EXPECT_EQ(buffer.length(), 0);
    buffer.compress();
    // Even no data compresses to a stream with a header and a checksum, so the buffer grows here
    // and the next call has something real to decode.
    EXPECT_GT(buffer.length(), 0);
    buffer.decompress();
    EXPECT_EQ(buffer.length(), 0);
}
