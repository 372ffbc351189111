// The zlib helper against zlib itself as the independent reference: streams it writes inflate
// with zlib's uncompress, streams zlib writes inflate here, and broken streams are refused.
#include "platform/compress/private/Deflater.h"
#include "platform/compress/private/Inflater.h"
#include "platform/compress/private/Zlib.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <zlib.h>

namespace {

namespace compress = kxemu::platform::compress;
using Bytes = std::vector<std::uint8_t>;

// Builds repeatable test data, then checks checksums, one-shot and piecewise compression, one-shot
// and piecewise inflation, and the header check. Data goes from sample through a compressor on one
// side and back through an inflater on the other, so a fault shared by both halves of the helper
// cannot hide. The tests share no state, and the two zlib wrappers record a failure themselves
// when zlib returns an error.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Text with repeats and noise, so every level has something to do.
Bytes sample(std::size_t size) {
    Bytes bytes(size);
    // The fixed seed gives the same bytes on each run, and a shorter sample is a prefix of a
    // longer one.
    std::mt19937 random(7);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = i % 7 == 0 ? static_cast<std::uint8_t>(random())
                              : static_cast<std::uint8_t>('a' + i % 13);
    }
    return bytes;
}

Bytes zlibCompress(const Bytes& bytes, int level) {
    // compressBound is the worst case for this input, so compress2 cannot run out of room. The
    // variable holds the capacity going in and the written length coming out, which is why the
    // buffer is cut afterwards.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level),
              Z_OK);
    out.resize(size);
    return out;
}

// The caller passes the length it expects. A stream that yields fewer bytes gives a shorter
// result, so the caller's comparison fails instead of matching padding.
Bytes zlibUncompress(const Bytes& stream, std::size_t size) {
    Bytes out(size);
    uLongf produced = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(out.data(), &produced, stream.data(), static_cast<uLong>(stream.size())),
              Z_OK);
    out.resize(produced);
    return out;
}

} // namespace

TEST(Zlib, ChecksumsMatchTheStandardCheckValuesAndContinue) {
    EXPECT_EQ(compress::crc32(bytesOf("123456789")), 0xCBF43926u);
    // Adler-32 keeps two sums. The nine letters add up to 919 and the low sum starts at 1, giving
    // 920 or 0x0398; the high half, 0x11E6, is the total of the low sums after each letter.
    EXPECT_EQ(compress::adler32(bytesOf("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(compress::crc32({}), 0u);
    EXPECT_EQ(compress::adler32({}), 1u);
    // An empty piece (a null pointer underneath) continues a sum unchanged.
    EXPECT_EQ(compress::crc32({}, 0x12345678u), 0x12345678u);
    EXPECT_EQ(compress::adler32({}, 0x12345678u), 0x12345678u);
    const Bytes whole = sample(100000);
    const compress::ByteSpan all(whole);
    // The sum of the first 4321 bytes is handed on as the starting value for the rest, and must
    // equal the sum taken in one go.
    EXPECT_EQ(compress::crc32(all.subspan(4321), compress::crc32(all.first(4321))),
              compress::crc32(all));
    EXPECT_EQ(compress::adler32(all.subspan(4321), compress::adler32(all.first(4321))),
              compress::adler32(all));
    EXPECT_EQ(compress::crc32(all), ::crc32(0, whole.data(), static_cast<uInt>(whole.size())));
    EXPECT_EQ(compress::adler32(all), ::adler32(1, whole.data(), static_cast<uInt>(whole.size())));
}

TEST(Zlib, DeflateWritesZlibsOwnBytesAtEveryLevel) {
    // 70000 bytes is more than the 65535 that one stored block can hold, so level 0 has to write
    // several blocks; it is also larger than the 32 KiB window.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{70000}}) {
        const Bytes original = sample(size);
        for (const int level : {-1, 0, 1, 6, 9}) {
            SCOPED_TRACE("size " + std::to_string(size) + " level " + std::to_string(level));
            const auto stream = compress::deflate(original, level);
            ASSERT_TRUE(stream.has_value());
            // Equal bytes require the same window, memory level and strategy as compress2, which
            // the round trip alone would not show.
            EXPECT_EQ(*stream, zlibCompress(original, level));
            EXPECT_EQ(zlibUncompress(*stream, size), original);
        }
    }
    EXPECT_FALSE(compress::deflate(sample(10), 10).has_value());
}

TEST(Zlib, DeflaterInPiecesGivesOneStream) {
    const Bytes original = sample(200000);
    compress::Deflater deflater(9);
    const compress::ByteSpan all(original);
    // The pieces are 1000, 150000 and 49000 bytes. Only the last carries true, which finishes the
    // stream, so the output is taken after it.
    ASSERT_TRUE(deflater.add(all.first(1000), false));
    ASSERT_TRUE(deflater.add(all.subspan(1000, 150000), false));
    ASSERT_TRUE(deflater.add(all.subspan(151000), true));
    EXPECT_EQ(zlibUncompress(deflater.takeOutput(), original.size()), original);

    // A bad level is not reported by the constructor; it shows when add returns false and error()
    // gives the text.
    compress::Deflater invalid(42);
    EXPECT_FALSE(invalid.add(all, true));
    EXPECT_EQ(invalid.error(), "deflateInit failed");
}

TEST(Zlib, InflateReadsZlibStreamsUpToTheirEnd) {
    const Bytes original = sample(300000);
    Bytes stream = zlibCompress(original, 9);
    compress::Inflated inflated = compress::inflate(stream, original.size());
    EXPECT_EQ(inflated.status, compress::InflateStatus::Ok);
    EXPECT_EQ(inflated.bytes, original);
    // Bytes after the stream are not part of it.
    stream.insert(stream.end(), {1, 2, 3});
    EXPECT_EQ(compress::inflate(stream, original.size()).bytes, original);
    // An empty payload is a complete stream too.
    inflated = compress::inflate(zlibCompress({}, 6), 0);
    EXPECT_EQ(inflated.status, compress::InflateStatus::Ok);
    EXPECT_TRUE(inflated.bytes.empty());
}

TEST(Zlib, InflateHoldsToItsLimit) {
    const Bytes original = sample(10000);
    const Bytes stream = zlibCompress(original, 6);
    EXPECT_EQ(compress::inflate(stream, original.size()).status, compress::InflateStatus::Ok);
    // One byte short of the payload is enough for TooLarge, and no partial output is handed back.
    const compress::Inflated over = compress::inflate(stream, original.size() - 1);
    EXPECT_EQ(over.status, compress::InflateStatus::TooLarge);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_EQ(compress::inflate(stream, 0).status, compress::InflateStatus::TooLarge);
}

TEST(Zlib, BrokenStreamsAreMalformedEverywhere) {
    const Bytes original = sample(5000);
    const Bytes good = zlibCompress(original, 6);
    Bytes wrongSum = good;
    // The stream ends with the Adler-32, so this flips one bit of the stored sum and leaves the
    // compressed data intact.
    wrongSum.back() ^= 0x01;
    Bytes corrupt = good;
    corrupt[2] = 0xFF; // a reserved block type
    Bytes dictionary(good.size() + 4);
    {
        // A stream that needs a preset dictionary, which nothing here supplies.
        z_stream z{};
        ASSERT_EQ(deflateInit(&z, 6), Z_OK);
        const Bytef words[] = "abcdefghijklm";
        // The dictionary must be set before the first deflate call, because it changes the header
        // that call writes. The size leaves out the terminating null.
        deflateSetDictionary(&z, words, sizeof words - 1);
        z.next_in = const_cast<Bytef*>(original.data());
        z.avail_in = static_cast<uInt>(original.size());
        // Room for the worst case lets a single Z_FINISH call reach Z_STREAM_END.
        dictionary.resize(deflateBound(&z, z.avail_in) + 4);
        z.next_out = dictionary.data();
        z.avail_out = static_cast<uInt>(dictionary.size());
        ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        dictionary.resize(z.total_out);
        deflateEnd(&z);
    }
    const struct {
        const char* name;
        Bytes stream;
    } cases[] = {
        {"empty", {}},
        {"header only", Bytes(good.begin(), good.begin() + 2)},
        {"cut in the middle", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"cut before the sum", Bytes(good.begin(), good.end() - 1)},
        {"wrong Adler-32", wrongSum},
        {"corrupt block", corrupt},
        {"not zlib at all", bytesOf("plain text, no header")},
        {"preset dictionary", dictionary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 1 MiB is far above the 5000 original bytes, so a refusal here cannot come
        // from the size.
        const compress::Inflated inflated = compress::inflate(c.stream, 1 << 20);
        EXPECT_EQ(inflated.status, compress::InflateStatus::Malformed);
        EXPECT_TRUE(inflated.bytes.empty());
        // The buffer has exactly the right size, so inflateExact can only fail because of the
        // stream.
        Bytes out(original.size());
        EXPECT_FALSE(compress::inflateExact(c.stream, out));
    }
}

TEST(Zlib, InflateExactWantsExactlyTheGivenSize) {
    const Bytes original = sample(65536);
    Bytes stream = zlibCompress(original, 9);
    Bytes out(original.size());
    ASSERT_TRUE(compress::inflateExact(stream, out));
    EXPECT_EQ(out, original);
    Bytes tooBig(original.size() + 1);
    EXPECT_FALSE(compress::inflateExact(stream, tooBig));
    Bytes tooSmall(original.size() - 1);
    EXPECT_FALSE(compress::inflateExact(stream, tooSmall));
    // A byte after the end of the stream does not count against the exact size.
    stream.push_back(0);
    EXPECT_TRUE(compress::inflateExact(stream, out));
}

TEST(Zlib, InflaterInPiecesAndWithTheTrailerSkipped) {
    const Bytes original = sample(100000);
    Bytes stream = zlibCompress(original, 6);
    stream.back() ^= 0x01; // a wrong sum matters only where the trailer is checked
    for (const auto trailer :
         {compress::Inflater::Trailer::Checked, compress::Inflater::Trailer::Skipped}) {
        compress::Inflater inflater(stream, trailer);
        // The ten spare bytes matter: with an exact fit the loop could stop on a full buffer
        // before the inflater had reached the trailer.
        Bytes out(original.size() + 10);
        std::size_t produced = 0;
        while (inflater.state() == compress::Inflater::State::Running && produced < out.size()) {
            const std::size_t piece = std::min<std::size_t>(777, out.size() - produced);
            produced += inflater.inflateInto(std::span(out).subspan(produced, piece));
        }
        out.resize(produced);
        // The data is complete in both modes, since a wrong sum can only be noticed after the last
        // byte has been produced.
        EXPECT_EQ(out, original);
        EXPECT_EQ(inflater.state(), trailer == compress::Inflater::Trailer::Skipped
                                        ? compress::Inflater::State::Ended
                                        : compress::Inflater::State::Malformed);
        Bytes more(10);
        EXPECT_EQ(inflater.inflateInto(more), 0u);
    }
    // Skipping the trailer does not skip the header check, and the state is already Malformed
    // before any call to inflateInto.
    compress::Inflater noHeader(bytesOf("no zlib header"), compress::Inflater::Trailer::Skipped);
    EXPECT_EQ(noHeader.state(), compress::Inflater::State::Malformed);
}

TEST(Zlib, HeaderCheckTakesWhatZlibTakes) {
    // FCHECK is set so that the 16-bit header is a multiple of 31, unless a case breaks it.
    const auto header = [](std::uint8_t cmf, std::uint8_t flags, bool validCheck = true) {
        std::uint8_t flg = flags & 0xE0;
        // For 0x78 and 0x80 the header 0x7880 is 30848, which leaves 3 modulo 31, so 28 is added
        // and the flags become 0x9C. The outer remainder adds 0 when the header already divides
        // evenly.
        flg = static_cast<std::uint8_t>(flg + (31 - ((cmf << 8) | flg) % 31) % 31);
        if (!validCheck) {
            flg ^= 0x01;
        }
        return Bytes{cmf, flg};
    };
    // The high four bits of the first byte give the window as a power of two, less 8: 7 means 32
    // KiB and 8 would be 64 KiB. The low four bits are the method, where 8 is deflate. Bit 0x20 of
    // the second byte asks for a preset dictionary, refused even with a valid check.
    const struct {
        const char* name;
        Bytes stream;
        bool accepted;
    } cases[] = {
        {"deflate, 32 KiB window", header(0x78, 0x80), true},
        {"deflate, 256-byte window", header(0x08, 0x00), true},
        {"64 KiB window", header(0x88, 0x00), false},
        {"method 9", header(0x79, 0x00), false},
        {"preset dictionary", header(0x78, 0x20), false},
        {"bad header check", header(0x78, 0x80, false), false},
        {"one byte", {0x78}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compress::hasZlibHeader(c.stream), c.accepted);
    }
}
