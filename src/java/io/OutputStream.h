// java.io.OutputStream and ByteArrayOutputStream.
#pragma once

#include "java/io/IOException.h"
#include "java/lang/Array.h"

#include <vector>

namespace java::io {

// Carries bytes to a sink through one pure virtual call. The array forms end up there by default,
// so a subclass must supply only that call and may override the range form for speed.
class OutputStream {
public:
    virtual ~OutputStream() = default;
    virtual void write(jint b) = 0;
    virtual void write(const java::lang::Array<jbyte>& b, jint off, jint len);
    void write(const java::lang::Array<jbyte>& b) { write(b, 0, b.length()); }
    virtual void flush() {}
    virtual void close() {}
};

class ByteArrayOutputStream : public OutputStream {
public:
    ByteArrayOutputStream() = default;
    // Sets capacity aside only; size() still starts at 0.
    explicit ByteArrayOutputStream(jint initialSize) { m_bytes.reserve(initialSize); }

    using OutputStream::write;
    // The cast keeps the low eight bits, so 0x1FF is stored as -1.
    void write(jint b) override { m_bytes.push_back(static_cast<jbyte>(b)); }
    void write(const java::lang::Array<jbyte>& b, jint off, jint len) override;
    // The result is a copy, so later writes or a reset leave it unchanged.
    java::lang::Array<jbyte> toByteArray() const { return java::lang::Array<jbyte>(m_bytes); }
    jint size() const { return static_cast<jint>(m_bytes.size()); }
    void reset() { m_bytes.clear(); }

private:
    std::vector<jbyte> m_bytes;
};

} // namespace java::io
