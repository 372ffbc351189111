// ByteArray: the host's growable byte buffer with a read/write position and a selectable byte
// order, plus whole-buffer zlib compression. The PNG decoder, Image and the M3G loader read
// from it; games use it as a record serialiser.
#pragma once

#include "java/io/InputStream.h"
#include "java/io/OutputStream.h"
#include "java/lang.h"

#include <memory>

// glibc's <endian.h> defines BIG_ENDIAN and LITTLE_ENDIAN as macros, which would turn the
// constants below into numbers. Nothing in the host uses the macros (the C library itself
// uses the __BIG_ENDIAN spellings), so they are dropped here.
#undef BIG_ENDIAN
#undef LITTLE_ENDIAN

namespace kxemu {

class ByteArray {
public:
    static constexpr jint BIG_ENDIAN = 0;
    static constexpr jint LITTLE_ENDIAN = 1;

    // A zlib deflate stream (a zlib-wrapped stream, as java.util.zip.Deflater makes by
    // default). Every compression operation ends the compressor it used; using an ended one
    // throws IllegalStateException.
    class Compressor {
    public:
        static constexpr jint DEFAULT_COMPRESSION = -1;
        explicit Compressor(jint level = DEFAULT_COMPRESSION);
        Compressor(const Compressor&) = delete;
        Compressor& operator=(const Compressor&) = delete;

        void reset();
        void end() { m_ended = true; }
        bool ended() const { return m_ended; }
        // Compresses bytes[0..size) as one complete stream.
        std::vector<std::uint8_t> compressAll(const std::uint8_t* bytes, std::size_t size);

    private:
        jint m_level;
        bool m_ended = false;
    };

    // A zlib inflate stream expecting a zlib-wrapped stream. Ended after use like Compressor.
    class Decompressor {
    public:
        Decompressor() = default;
        Decompressor(const Decompressor&) = delete;
        Decompressor& operator=(const Decompressor&) = delete;

        void reset();
        void end() { m_ended = true; }
        bool ended() const { return m_ended; }
        // Inflates bytes[0..size) up to the end of the stream (bytes after it are ignored).
        // Malformed or incomplete data throws IOException without a message; empty input
        // gives empty output.
        std::vector<std::uint8_t> decompressAll(const std::uint8_t* bytes, std::size_t size);

    private:
        bool m_ended = false;
    };

    ByteArray();
    explicit ByteArray(jint length);
    // Wraps `data` without copying.
    explicit ByteArray(java::lang::Array<jbyte> data);

    // ---- State ----------------------------------------------------------------------------
    void reset();
    jint getByteOrder() const { return m_byteOrder; }
    void setByteOrder(jint byteOrder) { m_byteOrder = byteOrder; }
    // The backing array itself; replaced by every operation that resizes the buffer.
    const java::lang::Array<jbyte>& getData() const { return m_data; }
    jint length() const { return m_length; }
    jint position() const { return m_position; }
    void setPosition(jint position);
    jint available() const { return m_length - m_position; }
    void setLength(jint length);
    void truncate() { setLength(m_position); }

    // ---- Reading (EOFException when too few bytes remain; the position then stays) --------
    jbyte readByte();
    bool readBoolean();
    jshort readShort();
    jint readInt();
    jlong readLong();
    jfloat readFloat();
    jdouble readDouble();
    java::lang::String readUTF();
    jint read(const java::lang::Array<jbyte>& b, jint off, jint len);
    jint read(const java::lang::Array<jbyte>& b) { return read(b, 0, b.length()); }
    // Writes everything from the position to the end to `out`, then moves to the end.
    void read(java::io::OutputStream& out);

    // ---- Writing (grows the buffer to exactly position + count when shorter) ---------------
    void writeByte(jint v);
    void writeBoolean(bool v);
    void writeShort(jint v);
    void writeInt(jint v);
    void writeLong(jlong v);
    void writeFloat(jfloat v);
    void writeDouble(jdouble v);
    void writeUTF(const java::lang::String& s);
    void write(const java::lang::Array<jbyte>& b, jint off, jint len);
    void write(const java::lang::Array<jbyte>& b) { write(b, 0, b.length()); }
    // Reads `in` to its end in chunks of up to 4096 bytes, writing each chunk.
    void write(java::io::InputStream& in);

    // ---- Compression ------------------------------------------------------------------------
    // The whole contents become their zlib-compressed form; the position moves to the end.
    void compress();
    void compress(Compressor& d);
    // The whole contents become their decompressed form; the position moves to 0. Malformed
    // data throws IOException and leaves the buffer unchanged.
    void decompress();
    void decompress(Decompressor& i);
    // A new buffer with the compressed form of b[off..off+len), positioned at its end.
    static std::shared_ptr<ByteArray> compress(Compressor& d, const java::lang::Array<jbyte>& b,
                                               jint off, jint len);
    // A new buffer with the decompressed bytes, positioned at its end; null for malformed data.
    static std::shared_ptr<ByteArray> decompress(Decompressor& i, const java::lang::Array<jbyte>& b,
                                                 jint off, jint len);

private:
    java::lang::Array<jbyte> m_data;
    jint m_length = 0;
    jint m_position = 0;
    jint m_byteOrder = BIG_ENDIAN;

    bool littleEndian() const { return m_byteOrder == LITTLE_ENDIAN; }
    const std::uint8_t* bytes() const {
        return reinterpret_cast<const std::uint8_t*>(m_data.data());
    }
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(m_data.data()); }
    void requireAvailable(jint count) const;
    void ensureRoomFor(jint count);
    std::uint64_t readUnsigned(int size);
    void writeUnsigned(std::uint64_t value, int size);
    void replaceContents(const std::vector<std::uint8_t>& contents, jint position);
};

} // namespace kxemu
