// TriangleStripArray's checks, draw calls and triangle lookup. Stored indices and lengths are
// unsigned 16-bit values and are always read as unsigned.
#include "m3g/TriangleStripArray.h"

#include "platform/gl/private/GlApi.h"

#include <algorithm>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::Array;
using java::lang::IllegalArgumentException;
using java::lang::String;

namespace {

// Keeps triangle strips as a list of lengths plus either explicit indices or a first vertex, and
// derives the triangle count, the highest index, the draw calls and the triangle lookup from them.
// Both constructors check their input before storing it in 16-bit form and then count the
// triangles. Drawing and lookup walk the lengths in order with a running start, so strip order
// matters. The highest index is worked out at its first request and then kept.
void requireLengths(const Array<jint>& stripLengths) {
    if (stripLengths.isNull()) {
        throw java::lang::NullPointerException("strip lengths are null");
    }
    if (stripLengths.length() == 0) {
        throw IllegalArgumentException("no strips");
    }
}

} // namespace

TriangleStripArray::TriangleStripArray(jint firstIndex, const Array<jint>& stripLengths)
    : m_firstIndex(firstIndex) {
    requireLengths(stripLengths);
    // Summed in 64 bits, so that many long strips cannot overflow a jint before the range check
    // below.
    std::int64_t end = firstIndex;
    for (jint length : stripLengths) {
        if (length < 3 || length > 65535) {
            throw IllegalArgumentException("strip length " + String::valueOf(length));
        }
        end += length;
    }
    // end is one past the last vertex: a first index of 65530 with one strip of 6 gives 65536 and
    // passes, a strip of 7 is refused. A negative first index is reported only after the lengths
    // have been accepted.
    if (firstIndex < 0 || end - 1 > 65535) {
        throw java::lang::IndexOutOfBoundsException("implicit indices past 65535");
    }
    m_stripLengths.assign(stripLengths.begin(), stripLengths.end());
    countTriangles();
}

TriangleStripArray::TriangleStripArray(const Array<jint>& indices, const Array<jint>& stripLengths)
    : m_explicit(true) {
    if (indices.isNull()) {
        throw java::lang::NullPointerException("indices are null");
    }
    requireLengths(stripLengths);
    if (indices.length() < 3) {
        throw IllegalArgumentException("fewer than 3 indices");
    }
    std::int64_t sum = 0;
    for (jint length : stripLengths) {
        if (length < 3) {
            throw IllegalArgumentException("strip length " + String::valueOf(length));
        }
        sum += length;
    }
    // The strips may use fewer indices than given; the surplus stays stored, and the loop below
    // holds it to the same 0..65535 range.
    if (sum > indices.length()) {
        throw IllegalArgumentException("strip lengths sum past the " +
                                       String::valueOf(indices.length()) + " indices");
    }
    for (jint index : indices) {
        if (index < 0 || index > 65535) {
            throw java::lang::IndexOutOfBoundsException("index " + String::valueOf(index));
        }
    }
    m_stripLengths.assign(stripLengths.begin(), stripLengths.end());
    m_indices.assign(indices.begin(), indices.end());
    countTriangles();
}

// A strip of n vertices gives n - 2 triangles, since each vertex after the second closes one:
// lengths 3 and 5 give 1 + 3 = 4.
void TriangleStripArray::countTriangles() {
    m_numTriangles = 0;
    for (std::uint16_t length : m_stripLengths) {
        m_numTriangles += length - 2;
    }
}

jint TriangleStripArray::getMaxIndex() {
    if (m_maxIndex < 0) {
        if (m_explicit) {
            std::size_t used = 0;
            for (std::uint16_t length : m_stripLengths) {
                used += length;
            }
            // Just the indices that the strips consume count; surplus ones at the end do not raise
            // the maximum.
            m_maxIndex = *std::max_element(m_indices.begin(), m_indices.begin() + used);
        } else {
            // Starts one below the first index so that adding the lengths lands on the last
            // vertex: first index 10 with lengths 3 and 4 gives 9 + 7 = 16.
            m_maxIndex = m_firstIndex - 1;
            for (std::uint16_t length : m_stripLengths) {
                m_maxIndex += length;
            }
        }
    }
    return m_maxIndex;
}

// The vertex arrays must already be bound, as VertexBuffer::load does. start is an offset into
// m_indices for explicit strips and a vertex number for implicit ones.
void TriangleStripArray::draw() {
    getMaxIndex();
    const gl::Api& g = gl::api();
    jint start = m_explicit ? 0 : m_firstIndex;
    for (std::uint16_t length : m_stripLengths) {
        if (m_explicit) {
            g.glDrawElements(GL_TRIANGLE_STRIP, length, GL_UNSIGNED_SHORT,
                             m_indices.data() + start);
        } else {
            g.glDrawArrays(GL_TRIANGLE_STRIP, start, length);
        }
        start += length;
    }
}

// Skips whole strips until the triangle falls inside one. With lengths 3 and 5, triangle 2 becomes
// triangle 1 of the second strip, which starts at 3, so positions 4, 5 and 6 are used. The corners
// come out in strip order, without swapping two of them for odd triangles.
bool TriangleStripArray::getIndices(jint triangle, jint* out) {
    if (triangle < 0 || triangle >= m_numTriangles) {
        return false;
    }
    jint start = 0;
    for (std::uint16_t length : m_stripLengths) {
        if (triangle < length - 2) {
            for (jint k = 0; k < 3; ++k) {
                const jint position = start + triangle + k;
                out[k] = m_explicit ? m_indices[static_cast<std::size_t>(position)]
                                    : m_firstIndex + position;
            }
            return true;
        }
        triangle -= length - 2;
        start += length;
    }
    return false;
}

std::shared_ptr<Object3D> TriangleStripArray::createClone() const {
    // The default constructor is private, which rules out make_shared. The clone's m_maxIndex
    // stays at -1, so it is computed anew on demand.
    auto clone = std::shared_ptr<TriangleStripArray>(new TriangleStripArray());
    clone->copy(*this);
    clone->m_stripLengths = m_stripLengths;
    clone->m_indices = m_indices;
    clone->m_explicit = m_explicit;
    clone->m_firstIndex = m_firstIndex;
    clone->m_numTriangles = m_numTriangles;
    return clone;
}

} // namespace javax::microedition::m3g
