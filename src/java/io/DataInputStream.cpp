/*
 * Reads Java's big-endian values and text from a wrapped stream. The fixed-size readers share
 * readBigEndian() and differ only in how they convert its result, while readUTF() combines a
 * length with readFully(). Nothing is buffered here, so the wrapped stream is asked for no more
 * bytes than the value needs.
 */
#include "java/io/DataInputStream.h"

#include "java/io/ByteOrder.h"
#include "java/io/ModifiedUtf8.h"

#include <bit>

namespace java::io {

using java::lang::Array;

DataInputStream::DataInputStream(std::shared_ptr<InputStream> in) : m_in(std::move(in)) {
    if (!m_in) {
        throw java::lang::NullPointerException("DataInputStream of a null stream");
    }
}

jint DataInputStream::read(const Array<jbyte>& b, jint off, jint len) {
    return m_in->read(b, off, len);
}

void DataInputStream::readFully(const Array<jbyte>& b) {
    readFully(b, 0, b.length());
}

void DataInputStream::readFully(const Array<jbyte>& b, jint off, jint len) {
    jint done = 0;
    // One read may deliver fewer bytes than asked, so the loop continues until `len` are in. A
    // `len` of 0 returns without touching the stream.
    while (done < len) {
        const jint n = m_in->read(b, off + done, len - done);
        if (n < 0) {
            throw EOFException();
        }
        done += n;
    }
}

jint DataInputStream::skipBytes(jint n) {
    return static_cast<jint>(m_in->skip(n));
}

// `bytes` must be 1 to 8, the size of the local buffer. Bytes 0x12 0x34 give 0x1234. If the stream
// ends midway, the bytes already taken stay consumed.
std::uint64_t DataInputStream::readBigEndian(int bytes) {
    std::uint8_t read[8];
    for (int i = 0; i < bytes; ++i) {
        const jint c = m_in->read();
        if (c < 0) {
            throw EOFException();
        }
        read[i] = static_cast<std::uint8_t>(c);
    }
    return loadBigEndian(read, bytes);
}

bool DataInputStream::readBoolean() {
    return readBigEndian(1) != 0;
}
jbyte DataInputStream::readByte() {
    return static_cast<jbyte>(readBigEndian(1));
}
jint DataInputStream::readUnsignedByte() {
    return static_cast<jint>(readBigEndian(1));
}
jshort DataInputStream::readShort() {
    // The cast restores the sign: 0xFF 0xFE gives -2 here but 65534 from readUnsignedShort().
    return static_cast<jshort>(readBigEndian(2));
}
jint DataInputStream::readUnsignedShort() {
    return static_cast<jint>(readBigEndian(2));
}
jchar DataInputStream::readChar() {
    return static_cast<jchar>(readBigEndian(2));
}
jint DataInputStream::readInt() {
    return static_cast<jint>(readBigEndian(4));
}
jlong DataInputStream::readLong() {
    return static_cast<jlong>(readBigEndian(8));
}
jfloat DataInputStream::readFloat() {
    // Reinterprets the bits instead of converting the number: 0x3F800000 becomes 1.0.
    return std::bit_cast<jfloat>(static_cast<std::uint32_t>(readBigEndian(4)));
}
jdouble DataInputStream::readDouble() {
    return std::bit_cast<jdouble>(readBigEndian(8));
}

java::lang::String DataInputStream::readUTF() {
    // Counts encoded bytes, not characters: a length of 2 may hold a single two-byte character.
    const jint length = readUnsignedShort();
    Array<jbyte> bytes(length);
    readFully(bytes);
    return ModifiedUtf8::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                static_cast<std::size_t>(length));
}

} // namespace java::io
