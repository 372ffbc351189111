/*
 * Implements a byte buffer over a Java-style array with one position shared by reads and writes.
 * Fixed-size values pass through readUnsigned and writeUnsigned, which apply the byte order; reads
 * first check what remains, while writes first grow the array. Growing and whole-buffer
 * compression both install a new array, so a pointer or array reference taken earlier no longer
 * follows the buffer. Compression runs through a Compressor or Decompressor that serves one
 * operation and is then ended. The position stays within 0 to the length throughout.
 */
#include "core/ByteArray.h"

#include "java/io/ByteOrder.h"
#include "java/io/ModifiedUtf8.h"
#include "platform/compress/private/Zlib.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kxemu {

namespace compress = platform::compress;
using java::lang::Array;
using java::lang::String;

namespace {

constexpr std::size_t SCRATCH_SIZE = 4096;
constexpr jint BEST_COMPRESSION = 9;
constexpr jint MAX_UTF_LENGTH = 65535;
constexpr std::size_t MAX_ARRAY_LENGTH = 0x7FFFFFFF;
// Every NaN is written with one of these two bit patterns, as Java's floatToIntBits and
// doubleToLongBits do, so equal-looking data gives equal bytes.
constexpr std::uint32_t CANONICAL_FLOAT_NAN = 0x7FC00000u;
constexpr std::uint64_t CANONICAL_DOUBLE_NAN = 0x7FF8000000000000ull;

java::io::EOFException endOfData(jint wanted, jint position, jint length) {
    return java::io::EOFException("need " + String::valueOf(wanted) + " bytes at position " +
                                  String::valueOf(position) + " of " + String::valueOf(length));
}

void checkRange(const Array<jbyte>& b, jint off, jint len) {
    // Both values are known to be non-negative when the subtraction runs, so it cannot overflow as
    // off + len could. With length 10, off 8 and len 3, 8 > 7 throws; off 10 with len 0 passes.
    if (off < 0 || len < 0 || off > b.length() - len) {
        throw java::lang::IndexOutOfBoundsException(
            "range " + String::valueOf(off) + "+" + String::valueOf(len) +
            " outside an array of length " + String::valueOf(b.length()));
    }
}

java::lang::IllegalStateException endedError(const char* what) {
    return java::lang::IllegalStateException(String(what) + " has been ended");
}

} // namespace

// ---- Compressor -------------------------------------------------------------------------

ByteArray::Compressor::Compressor(jint level) : m_level(level) {
    // Accepts -1 (the library's default) through 9.
    if (level < DEFAULT_COMPRESSION || level > BEST_COMPRESSION) {
        throw java::lang::IllegalArgumentException("Invalid compression level: " +
                                                   String::valueOf(level));
    }
}

void ByteArray::Compressor::reset() {
    if (ended()) {
        throw endedError("Compressor");
    }
}

std::vector<std::uint8_t> ByteArray::Compressor::compressAll(const std::uint8_t* bytes,
                                                             std::size_t size) {
    // The check must come before end(), which would make it throw every time. Ending before the
    // work starts means a failed deflate uses up the compressor too.
    reset();
    end();
    std::optional<std::vector<std::uint8_t>> compressed = compress::deflate({bytes, size}, m_level);
    if (!compressed) {
        throw java::lang::InternalError("deflate failed");
    }
    return std::move(*compressed);
}

// ---- Decompressor -----------------------------------------------------------------------

void ByteArray::Decompressor::reset() {
    if (ended()) {
        throw endedError("Decompressor");
    }
}

std::vector<std::uint8_t> ByteArray::Decompressor::decompressAll(const std::uint8_t* bytes,
                                                                 std::size_t size) {
    reset();
    end();
    // An empty input is not a valid zlib stream, so it is answered here and never reaches the
    // Malformed case. The decompressor is ended all the same.
    if (size == 0) {
        return {};
    }
    // Stops at the end of the stream even when bytes follow it; a stream that is cut short,
    // needs a preset dictionary or is corrupt is malformed (no partial result is returned).
    compress::Inflated inflated = compress::inflate({bytes, size}, MAX_ARRAY_LENGTH);
    switch (inflated.status) {
    case compress::InflateStatus::Ok:
        return std::move(inflated.bytes);
    case compress::InflateStatus::TooLarge:
        throw java::lang::OutOfMemoryError("decompressed data exceeds 2 GiB");
    case compress::InflateStatus::Malformed:
        break;
    }
    throw java::io::IOException();
}

// ---- Construction and state -------------------------------------------------------------

ByteArray::ByteArray() : m_data(0) {}

ByteArray::ByteArray(jint length) : m_data(length), m_length(length) {}

ByteArray::ByteArray(Array<jbyte> data) : m_data(std::move(data)) {
    if (m_data.isNull()) {
        throw java::lang::NullPointerException("ByteArray of a null array");
    }
    m_length = m_data.length();
    // Sets only the position and byte order; the length was taken from the array just above, after
    // the null check.
    reset();
}

void ByteArray::reset() {
    m_position = 0;
    m_byteOrder = BIG_ENDIAN;
}

void ByteArray::setPosition(jint position) {
    // The length itself is a valid position: nothing can be read there, but a write appends.
    if (position < 0 || position > m_length) {
        throw java::io::EOFException("position " + String::valueOf(position) + " outside 0.." +
                                     String::valueOf(m_length));
    }
    m_position = position;
}

void ByteArray::setLength(jint length) {
    if (length == m_length) {
        return;
    }
    // The new array is complete before any field changes, so a failed allocation leaves the buffer
    // as it was. Shrinking from length 10 at position 8 to length 4 copies 4 bytes and pulls the
    // position back to 4.
    Array<jbyte> resized(length);
    std::copy_n(m_data.data(), std::min(length, m_length), resized.data());
    m_data = std::move(resized);
    m_length = length;
    m_position = std::min(m_position, length);
}

void ByteArray::requireAvailable(jint count) const {
    // Compares with what remains instead of adding to the position, which could overflow for a
    // large count.
    if (count > m_length - m_position) {
        throw endOfData(count, m_position, m_length);
    }
}

void ByteArray::ensureRoomFor(jint count) {
    // Added in 64 bits because the sum can pass the largest jint. At length 10 and position 8, a
    // count of 2 fits as it is, while a count of 4 needs 12 and resizes to exactly that.
    const jlong needed = static_cast<jlong>(m_position) + count;
    if (needed > static_cast<jlong>(MAX_ARRAY_LENGTH)) {
        throw java::lang::OutOfMemoryError("ByteArray cannot grow past 2 GiB");
    }
    if (needed > m_length) {
        setLength(static_cast<jint>(needed));
    }
}

// ---- Reading ------------------------------------------------------------------------------

std::uint64_t ByteArray::readUnsigned(int size) {
    // Throws before the position moves. The bytes 12 34 give 0x1234 in big-endian order and 0x3412
    // in little-endian. The result is zero-extended, and the callers' casts restore the sign: a
    // byte FF arrives as 255 and readByte returns -1.
    requireAvailable(size);
    const std::uint8_t* p = bytes() + m_position;
    const std::uint64_t value =
        littleEndian() ? java::io::loadLittleEndian(p, size) : java::io::loadBigEndian(p, size);
    m_position += size;
    return value;
}

jbyte ByteArray::readByte() {
    return static_cast<jbyte>(readUnsigned(1));
}

bool ByteArray::readBoolean() {
    return readUnsigned(1) != 0;
}

jshort ByteArray::readShort() {
    return static_cast<jshort>(readUnsigned(2));
}

jint ByteArray::readInt() {
    return static_cast<jint>(readUnsigned(4));
}

jlong ByteArray::readLong() {
    return static_cast<jlong>(readUnsigned(8));
}

jfloat ByteArray::readFloat() {
    return std::bit_cast<jfloat>(static_cast<std::uint32_t>(readUnsigned(4)));
}

jdouble ByteArray::readDouble() {
    return std::bit_cast<jdouble>(readUnsigned(8));
}

String ByteArray::readUTF() {
    // The prefix counts encoded bytes, not characters, and follows the selected byte order. It is
    // unsigned, so sizes run from 0 to 65535.
    const jint size = static_cast<jint>(readUnsigned(2));
    requireAvailable(size);
    String text = java::io::ModifiedUtf8::decode(bytes() + m_position, size);
    m_position += size;
    return text;
}

jint ByteArray::read(const Array<jbyte>& b, jint off, jint len) {
    // A zero length returns before the range check, so even an offset outside the array is
    // accepted then.
    if (len == 0) {
        return 0;
    }
    checkRange(b, off, len);
    // All or nothing: unlike InputStream.read, this never returns a smaller count, but throws when
    // fewer than len bytes remain.
    requireAvailable(len);
    std::memcpy(b.data() + off, bytes() + m_position, static_cast<std::size_t>(len));
    m_position += len;
    return len;
}

void ByteArray::read(java::io::OutputStream& out) {
    out.write(m_data, m_position, m_length - m_position);
    // Moved only after the write returns, so a stream that throws leaves the position where it
    // was.
    m_position = m_length;
}

// ---- Writing ------------------------------------------------------------------------------

void ByteArray::writeUnsigned(std::uint64_t value, int size) {
    ensureRoomFor(size);
    // Must be taken after ensureRoomFor, which may have replaced the array.
    std::uint8_t* p = bytes() + m_position;
    if (littleEndian()) {
        java::io::storeLittleEndian(p, value, size);
    } else {
        java::io::storeBigEndian(p, value, size);
    }
    m_position += size;
}

void ByteArray::writeByte(jint v) {
    writeUnsigned(static_cast<std::uint32_t>(v), 1);
}

void ByteArray::writeBoolean(bool v) {
    // True is stored as FF, not as the 1 that Java's DataOutputStream writes; readBoolean accepts
    // any non-zero byte.
    writeUnsigned(v ? 0xFF : 0x00, 1);
}

void ByteArray::writeShort(jint v) {
    writeUnsigned(static_cast<std::uint32_t>(v), 2);
}

void ByteArray::writeInt(jint v) {
    writeUnsigned(static_cast<std::uint32_t>(v), 4);
}

void ByteArray::writeLong(jlong v) {
    writeUnsigned(static_cast<std::uint64_t>(v), 8);
}

void ByteArray::writeFloat(jfloat v) {
    writeUnsigned(std::isnan(v) ? CANONICAL_FLOAT_NAN : std::bit_cast<std::uint32_t>(v), 4);
}

void ByteArray::writeDouble(jdouble v) {
    writeUnsigned(std::isnan(v) ? CANONICAL_DOUBLE_NAN : std::bit_cast<std::uint64_t>(v), 8);
}

void ByteArray::writeUTF(const String& s) {
    const std::vector<std::uint8_t> encoded = java::io::ModifiedUtf8::encode(s);
    const auto size = static_cast<jlong>(encoded.size());
    // Checked before the buffer is touched, since the two-byte prefix cannot hold more.
    if (size > MAX_UTF_LENGTH) {
        throw java::io::UTFDataFormatException("encoded string too long: " + String::valueOf(size) +
                                               " bytes");
    }
    // Reserves prefix and text together, so the array is resized at most once and a failure to
    // grow writes nothing. "abc" needs 5 bytes: 00 03 61 62 63 in big-endian order.
    ensureRoomFor(static_cast<jint>(size) + 2);
    writeShort(static_cast<jint>(size));
    std::copy(encoded.begin(), encoded.end(), bytes() + m_position);
    m_position += static_cast<jint>(size);
}

void ByteArray::write(const Array<jbyte>& b, jint off, jint len) {
    if (len == 0) {
        return;
    }
    checkRange(b, off, len);
    ensureRoomFor(len);
    std::memcpy(bytes() + m_position, b.data() + off, static_cast<std::size_t>(len));
    m_position += len;
}

void ByteArray::write(java::io::InputStream& in) {
    Array<jbyte> chunk(static_cast<jint>(SCRATCH_SIZE));
    for (;;) {
        const jint count = in.read(chunk, 0, chunk.length());
        // Only a negative count ends the loop; a count of 0 writes nothing and reads again. Chunks
        // already written stay if a later read throws.
        if (count < 0) {
            return;
        }
        write(chunk, 0, count);
    }
}

// ---- Compression --------------------------------------------------------------------------

void ByteArray::replaceContents(const std::vector<std::uint8_t>& contents, jint position) {
    // Builds a separate array, so one that was wrapped by the constructor keeps its old contents.
    // The byte order is kept, and the caller must pass a position from 0 to the new size.
    Array<jbyte> replacement(static_cast<jint>(contents.size()));
    std::copy(contents.begin(), contents.end(),
              reinterpret_cast<std::uint8_t*>(replacement.data()));
    m_data = std::move(replacement);
    m_length = m_data.length();
    m_position = position;
}

void ByteArray::compress() {
    Compressor d;
    compress(d);
}

void ByteArray::compress(Compressor& d) {
    // Takes the whole buffer from index 0, wherever the position is.
    const std::vector<std::uint8_t> compressed = d.compressAll(bytes(), m_length);
    replaceContents(compressed, static_cast<jint>(compressed.size()));
}

void ByteArray::decompress() {
    Decompressor i;
    decompress(i);
}

void ByteArray::decompress(Decompressor& i) {
    // The result is complete before the contents are replaced; that is what keeps the buffer
    // intact when this throws.
    const std::vector<std::uint8_t> decompressed = i.decompressAll(bytes(), m_length);
    replaceContents(decompressed, 0);
}

std::shared_ptr<ByteArray> ByteArray::compress(Compressor& d, const Array<jbyte>& b, jint off,
                                               jint len) {
    checkRange(b, off, len);
    const std::vector<std::uint8_t> compressed =
        d.compressAll(reinterpret_cast<const std::uint8_t*>(b.data()) + off, len);
    auto result = std::make_shared<ByteArray>();
    result->replaceContents(compressed, static_cast<jint>(compressed.size()));
    return result;
}

std::shared_ptr<ByteArray> ByteArray::decompress(Decompressor& i, const Array<jbyte>& b, jint off,
                                                 jint len) {
    // Outside the try block, as only malformed data is turned into null. A bad range, an ended
    // decompressor or an oversized result still reaches the caller as an exception.
    checkRange(b, off, len);
    try {
        const std::vector<std::uint8_t> decompressed =
            i.decompressAll(reinterpret_cast<const std::uint8_t*>(b.data()) + off, len);
        auto result = std::make_shared<ByteArray>();
        // The position is at the end, so a caller must move it back to 0 before reading the bytes.
        result->replaceContents(decompressed, static_cast<jint>(decompressed.size()));
        return result;
    } catch (const java::io::IOException&) {
        return nullptr;
    }
}

} // namespace kxemu
