// java.io.DataOutputStream: big-endian primitives and modified UTF-8 text to a stream.
#pragma once

#include "java/io/OutputStream.h"

#include <memory>

namespace java::io {

// Adds typed writes to another stream, shares its ownership and counts the bytes passed on.
// Flushing or closing this object does the same to the wrapped stream.
class DataOutputStream : public OutputStream {
public:
    explicit DataOutputStream(std::shared_ptr<OutputStream> out);

    using OutputStream::write;
    void write(jint b) override;
    void write(const java::lang::Array<jbyte>& b, jint off, jint len) override;
    void flush() override { m_out->flush(); }
    void close() override { m_out->close(); }

    void writeBoolean(bool v) { write(v ? 1 : 0); }
    // Passes `v` on unmasked; reducing it to one byte is left to the wrapped stream.
    void writeByte(jint v) { write(v); }
    // Keeps the low 16 bits: 65537 is written as 00 01 and -1 as FF FF.
    void writeShort(jint v) { writeBigEndian(static_cast<std::uint16_t>(v), 2); }
    void writeChar(jint v) { writeBigEndian(static_cast<std::uint16_t>(v), 2); }
    void writeInt(jint v) { writeBigEndian(static_cast<std::uint32_t>(v), 4); }
    void writeLong(jlong v) { writeBigEndian(static_cast<std::uint64_t>(v), 8); }
    void writeFloat(jfloat v);
    void writeDouble(jdouble v);
    // Throws UTFDataFormatException when the encoded text exceeds 65535 bytes.
    void writeUTF(const java::lang::String& text);
    // Includes the two-byte length prefix that writeUTF() puts before its text.
    jint size() const { return m_written; }

private:
    std::shared_ptr<OutputStream> m_out;
    jint m_written = 0;
    void writeBigEndian(std::uint64_t value, int bytes);
};

} // namespace java::io
