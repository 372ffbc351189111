// java.io.DataInputStream: big-endian primitives and modified UTF-8 text from a stream.
#pragma once

#include "java/io/InputStream.h"

#include <memory>

namespace java::io {

// Adds typed reads to another stream and shares its ownership. mark() and reset() are not
// forwarded, so markSupported() is false even when the wrapped stream supports them.
class DataInputStream : public InputStream {
public:
    explicit DataInputStream(std::shared_ptr<InputStream> in);

    using InputStream::read;
    // Reports the end as -1, unlike the typed readers, which throw.
    jint read() override { return m_in->read(); }
    jint read(const java::lang::Array<jbyte>& b, jint off, jint len) override;
    jlong skip(jlong n) override { return m_in->skip(n); }
    jint available() override { return m_in->available(); }
    void close() override { m_in->close(); }

    // Each throws EOFException when the stream ends first.
    void readFully(const java::lang::Array<jbyte>& b);
    void readFully(const java::lang::Array<jbyte>& b, jint off, jint len);
    // Returns how many bytes were skipped, which may be fewer than `n`; a short skip raises no
    // EOFException here.
    jint skipBytes(jint n);
    bool readBoolean();
    jbyte readByte();
    jint readUnsignedByte();
    jshort readShort();
    jint readUnsignedShort();
    jchar readChar();
    jint readInt();
    jlong readLong();
    jfloat readFloat();
    jdouble readDouble();
    java::lang::String readUTF();

private:
    // Never null after construction, as the constructor rejects null.
    std::shared_ptr<InputStream> m_in;
    std::uint64_t readBigEndian(int bytes);
};

} // namespace java::io
