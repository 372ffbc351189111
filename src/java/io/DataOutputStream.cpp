/*
 * Writes Java's big-endian values and text to a wrapped stream. Multi-byte values are split by
 * writeBigEndian(), and their bytes pass through write(jint), so the two write() overloads are the
 * only places that count output.
 */
#include "java/io/DataOutputStream.h"

#include "java/io/ModifiedUtf8.h"

#include <bit>

namespace java::io {

DataOutputStream::DataOutputStream(std::shared_ptr<OutputStream> out) : m_out(std::move(out)) {
    if (!m_out) {
        throw java::lang::NullPointerException("DataOutputStream to a null stream");
    }
}

void DataOutputStream::write(jint b) {
    m_out->write(b);
    // Counted after the call, so a write that throws is not included.
    ++m_written;
}

void DataOutputStream::write(const java::lang::Array<jbyte>& b, jint off, jint len) {
    m_out->write(b, off, len);
    m_written += len;
}

void DataOutputStream::writeBigEndian(std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        // With 4 bytes, the value 258 goes out as 0, 0, 1, 2.
        write(static_cast<jint>((value >> (8 * i)) & 0xFF));
    }
}

void DataOutputStream::writeFloat(jfloat v) {
    writeBigEndian(std::bit_cast<std::uint32_t>(v), 4);
}
void DataOutputStream::writeDouble(jdouble v) {
    writeBigEndian(std::bit_cast<std::uint64_t>(v), 8);
}

void DataOutputStream::writeUTF(const java::lang::String& text) {
    const auto bytes = ModifiedUtf8::encode(text);
    // Tested before any output because the length prefix has only 16 bits; a refused string leaves
    // the stream untouched.
    if (bytes.size() > 65535) {
        throw UTFDataFormatException("encoded string too long: " +
                                     java::lang::String::valueOf(static_cast<jlong>(bytes.size())) +
                                     " bytes");
    }
    writeBigEndian(bytes.size(), 2);
    for (std::uint8_t b : bytes) {
        write(b);
    }
}

} // namespace java::io
