// java.io.InputStream and ByteArrayInputStream.
#pragma once

#include "java/io/IOException.h"
#include "java/lang/Array.h"

namespace java::io {

class InputStream {
public:
    virtual ~InputStream() = default;
    // The next byte 0..255, or -1 at the end.
    virtual jint read() = 0;
    // Reads up to `len` bytes into b[off...]; -1 at the end. The default reads byte by byte.
    virtual jint read(const java::lang::Array<jbyte>& b, jint off, jint len);
    jint read(const java::lang::Array<jbyte>& b) { return read(b, 0, b.length()); }
    virtual jlong skip(jlong n);
    virtual jint available() { return 0; }
    virtual void close() {}
    virtual void mark(jint /*readLimit*/) {}
    virtual void reset() { throw IOException("mark/reset not supported"); }
    virtual bool markSupported() { return false; }
};

class ByteArrayInputStream : public InputStream {
public:
    explicit ByteArrayInputStream(java::lang::Array<jbyte> buf);
    ByteArrayInputStream(java::lang::Array<jbyte> buf, jint offset, jint length);

    using InputStream::read;
    jint read() override;
    jint read(const java::lang::Array<jbyte>& b, jint off, jint len) override;
    jlong skip(jlong n) override;
    jint available() override { return m_count - m_pos; }
    void mark(jint) override { m_mark = m_pos; }
    void reset() override { m_pos = m_mark; }
    bool markSupported() override { return true; }

private:
    java::lang::Array<jbyte> m_buf;
    jint m_pos = 0;
    jint m_count = 0;
    jint m_mark = 0;
};

} // namespace java::io
