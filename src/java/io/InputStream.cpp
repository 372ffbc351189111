/*
 * Supplies block reads and skipping built on the single-byte read(), and an in-memory stream that
 * replaces both with direct position arithmetic. Both block reads check the target range before
 * consuming input.
 */
#include "java/io/InputStream.h"

#include <algorithm>
#include <cstring>

namespace java::io {

using java::lang::Array;
using java::lang::IndexOutOfBoundsException;
using java::lang::String;

namespace {
void checkRange(const Array<jbyte>& b, jint off, jint len) {
    // Subtracting avoids overflow in off + len. For an array of 10, offset 8 with length 3 fails
    // because 8 > 7.
    if (off < 0 || len < 0 || off > b.length() - len) {
        throw IndexOutOfBoundsException("offset " + String::valueOf(off) + ", length " +
                                        String::valueOf(len) + ", array " +
                                        String::valueOf(b.length()));
    }
}
} // namespace

jint InputStream::read(const Array<jbyte>& b, jint off, jint len) {
    checkRange(b, off, len);
    if (len == 0) {
        return 0;
    }
    jint count = 0;
    while (count < len) {
        const jint c = read();
        if (c < 0) {
            break;
        }
        b.data()[off + count++] = static_cast<jbyte>(c);
    }
    // An end reached midway returns the partial count; -1 means that not one byte was read.
    return count == 0 ? -1 : count;
}

jlong InputStream::skip(jlong n) {
    jlong skipped = 0;
    while (skipped < n && read() >= 0) {
        ++skipped;
    }
    return skipped;
}

ByteArrayInputStream::ByteArrayInputStream(Array<jbyte> buf)
    : m_buf(std::move(buf)), m_count(m_buf.length()) {}

// m_count is an end index, not a length: offset 4 and length 20 on a 10-byte array give 10. The
// mark starts at `offset`, so reset() without mark() returns there.
ByteArrayInputStream::ByteArrayInputStream(Array<jbyte> buf, jint offset, jint length)
    : m_buf(std::move(buf)), m_pos(offset), m_count(std::min(offset + length, m_buf.length())),
      m_mark(offset) {}

jint ByteArrayInputStream::read() {
    // The unsigned cast makes byte 0xFF return 255 rather than -1, which means the end.
    return m_pos < m_count ? static_cast<std::uint8_t>(m_buf.data()[m_pos++]) : -1;
}

jint ByteArrayInputStream::read(const Array<jbyte>& b, jint off, jint len) {
    checkRange(b, off, len);
    if (m_pos >= m_count) {
        return -1;
    }
    const jint n = std::min(len, m_count - m_pos);
    std::memcpy(b.data() + off, m_buf.data() + m_pos, static_cast<size_t>(n));
    m_pos += n;
    return n;
}

jlong ByteArrayInputStream::skip(jlong n) {
    // A negative `n` skips nothing, and a large one stops at the end.
    const jlong k = std::clamp<jlong>(n, 0, m_count - m_pos);
    m_pos += static_cast<jint>(k);
    return k;
}

} // namespace java::io
