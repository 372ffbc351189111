/*
 * Copies a slice of a byte array into a stream once it is known to lie inside the array: one
 * virtual call per byte by default, a single block append for the in-memory stream.
 */
#include "java/io/OutputStream.h"

namespace java::io {

using java::lang::Array;
using java::lang::String;

namespace {
void checkRange(const Array<jbyte>& b, jint off, jint len) {
    // Subtracting len rather than adding it to off avoids overflow: with length 10, off 8 and len
    // 3, 8 > 7 throws.
    if (off < 0 || len < 0 || off > b.length() - len) {
        throw java::lang::IndexOutOfBoundsException("offset " + String::valueOf(off) + ", length " +
                                                    String::valueOf(len));
    }
}
} // namespace

void OutputStream::write(const Array<jbyte>& b, jint off, jint len) {
    checkRange(b, off, len);
    for (jint i = 0; i < len; ++i) {
        write(b.data()[off + i]);
    }
}

void ByteArrayOutputStream::write(const Array<jbyte>& b, jint off, jint len) {
    checkRange(b, off, len);
    m_bytes.insert(m_bytes.end(), b.data() + off, b.data() + off + len);
}

} // namespace java::io
