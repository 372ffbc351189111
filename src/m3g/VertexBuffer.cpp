// VertexBuffer's bookkeeping of its arrays and their common vertex count, and the OpenGL
// client-array binding of a draw. Values are converted from the arrays at every load.
#include "m3g/VertexBuffer.h"

#include "m3g/AnimationTrack.h"
#include "m3g/AppearanceColors.h"
#include "m3g/Util.h"
#include "m3g/Vec4f.h"
#include "m3g/VertexArray.h"
#include "platform/gl/private/GlApi.h"

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::Array;
using java::lang::IllegalArgumentException;
using java::lang::String;

namespace {

// Groups vertex arrays of equal vertex count and feeds them to OpenGL. The setters check an array,
// let updateArray adjust count and mask, and then store the pointer, so a refused array changes
// nothing. For a draw, load converts the values into member buffers and points OpenGL at them,
// while applyScaleBias puts scale and bias into the matrices. Both halves are needed, because the
// loaded positions and texture coordinates are raw. The getters for single vertices apply scale
// and bias on the CPU instead.
std::optional<std::array<float, 3>> copyBias(const Array<jfloat>& bias, jint count) {
    std::array<float, 3> values = {0, 0, 0};
    for (jint i = 0; i < count; ++i) {
        values[static_cast<std::size_t>(i)] = bias[i];
    }
    return values;
}

// Widens with the sign kept, because glVertexPointer accepts no byte type. The vector is a member
// of the buffer, so its memory is reused from one load to the next.
void convertToIntegers(const VertexArray& array, std::vector<jint>& out) {
    out.resize(static_cast<std::size_t>(array.length()));
    if (array.getComponentType() == 1) {
        const jbyte* values = array.getByteValues().data();
        std::copy_n(values, out.size(), out.begin());
    } else {
        const jshort* values = array.getShortValues().data();
        std::copy_n(values, out.size(), out.begin());
    }
}

} // namespace

// Keeps m_arrayCount, m_arrayMask and m_vertexCount in step when one slot changes from oldArray to
// newArray. It must run before the setter overwrites its pointer, since change comes from
// comparing the two: 1 for a filled slot, -1 for an emptied one, 0 for a replacement or for null
// over null.
void VertexBuffer::updateArray(jint bit, const VertexArray* newArray, const VertexArray* oldArray) {
    const int change = (newArray != nullptr ? 1 : 0) - (oldArray != nullptr ? 1 : 0);
    if (newArray != nullptr) {
        // The new array may dictate the vertex count when the buffer is empty or when it replaces
        // the only array. A lone 8-vertex array can thus give way to one of 12, but with a second
        // array present the 12 are refused. The throw comes before any field is changed.
        const bool takesCount = m_arrayCount == 0 || (change == 0 && m_arrayCount == 1);
        if (!takesCount && newArray->getVertexCount() != m_vertexCount) {
            throw IllegalArgumentException(
                "vertex array has " + String::valueOf(newArray->getVertexCount()) +
                " vertices, the buffer " + String::valueOf(m_vertexCount));
        }
        if (takesCount) {
            m_vertexCount = newArray->getVertexCount();
        }
        m_arrayMask |= bit;
    } else {
        m_arrayMask &= ~bit;
        // Removing the last array resets the count, so the next one may have any size.
        if (change < 0 && m_arrayCount == 1) {
            m_vertexCount = 0;
        }
    }
    m_arrayCount += change;
}

void VertexBuffer::setPositions(const std::shared_ptr<VertexArray>& positions, jfloat scale,
                                const Array<jfloat>& bias) {
    if (positions && positions->getComponentCount() != 3) {
        throw IllegalArgumentException("positions need 3 components");
    }
    if (!bias.isNull() && bias.length() < 3) {
        throw IllegalArgumentException("position bias needs 3 values");
    }
    // All argument checks are done by now, and updateArray is the last step that rejects an array,
    // so pointer, scale and bias change together.
    updateArray(POSITION, positions.get(), m_positions.get());
    m_positions = positions;
    m_vertexScale = scale;
    // The bias is copied, so later writes to the caller's array have no effect. Without positions
    // a given bias is dropped, whereas the scale is kept.
    m_vertexBias = positions && !bias.isNull() ? copyBias(bias, 3) : std::nullopt;
}

// Swaps the array alone: scale and bias stay as last set, unlike in the overload that takes them.
void VertexBuffer::setPositions(const std::shared_ptr<VertexArray>& positions) {
    if (positions && positions->getComponentCount() != 3) {
        throw IllegalArgumentException("positions need 3 components");
    }
    updateArray(POSITION, positions.get(), m_positions.get());
    m_positions = positions;
}

// A null scaleBias asks for the array only. Otherwise it receives the scale and three bias values,
// which are 0 when no bias was set, and this happens even without positions.
std::shared_ptr<VertexArray> VertexBuffer::getPositions(const Array<jfloat>& scaleBias) const {
    if (!scaleBias.isNull()) {
        if (scaleBias.length() < 4) {
            throw IllegalArgumentException("scaleBias needs 4 values");
        }
        scaleBias[0] = m_vertexScale;
        for (jint i = 0; i < 3; ++i) {
            scaleBias[i + 1] = m_vertexBias ? (*m_vertexBias)[static_cast<std::size_t>(i)] : 0.0f;
        }
    }
    return m_positions;
}

void VertexBuffer::setNormals(const std::shared_ptr<VertexArray>& normals) {
    if (normals && normals->getComponentCount() != 3) {
        throw IllegalArgumentException("normals need 3 components");
    }
    updateArray(NORMAL, normals.get(), m_normals.get());
    m_normals = normals;
}

void VertexBuffer::setColors(const std::shared_ptr<VertexArray>& colors) {
    // loadColors hands the bytes to OpenGL as GL_UNSIGNED_BYTE and takes a fourth component as
    // alpha, hence the limits on width and count.
    if (colors && (colors->getComponentType() != 1 || colors->getComponentCount() < 3)) {
        throw IllegalArgumentException("colours need 3 or 4 8-bit components");
    }
    updateArray(COLOR, colors.get(), m_colors.get());
    m_colors = colors;
}

void VertexBuffer::checkUnit(jint unit) const {
    if (unit < 0 || unit >= Defs::NUM_TEXTURE_UNITS) {
        throw java::lang::IndexOutOfBoundsException("texture unit " + String::valueOf(unit));
    }
}

void VertexBuffer::setTexCoords(jint unit, const std::shared_ptr<VertexArray>& texCoords,
                                jfloat scale, const Array<jfloat>& bias) {
    checkUnit(unit);
    if (texCoords && texCoords->getComponentCount() > 3) {
        throw IllegalArgumentException("texture coordinates need 2 or 3 components");
    }
    // The bias needs one value per component; copyBias leaves the rest at 0, so a 2-component
    // array gets a z bias of 0.
    if (texCoords && !bias.isNull() && bias.length() < texCoords->getComponentCount()) {
        throw IllegalArgumentException("texture coordinate bias too short");
    }
    TexCoordUnit& slot = m_texCoords[static_cast<std::size_t>(unit)];
    // Each texture unit has its own mask bit, found by shifting the bit of unit 0.
    updateArray(TEXCOORD0 << unit, texCoords.get(), slot.array.get());
    slot.array = texCoords;
    slot.scale = scale;
    slot.bias =
        texCoords && !bias.isNull() ? copyBias(bias, texCoords->getComponentCount()) : std::nullopt;
}

// Exchanges the array of a unit and leaves its scale and bias as they are.
void VertexBuffer::setTexCoords(jint unit, const std::shared_ptr<VertexArray>& texCoords) {
    checkUnit(unit);
    if (texCoords && texCoords->getComponentCount() > 3) {
        throw IllegalArgumentException("texture coordinates need 2 or 3 components");
    }
    TexCoordUnit& slot = m_texCoords[static_cast<std::size_t>(unit)];
    updateArray(TEXCOORD0 << unit, texCoords.get(), slot.array.get());
    slot.array = texCoords;
}

std::shared_ptr<VertexArray> VertexBuffer::getTexCoords(jint unit,
                                                        const Array<jfloat>& scaleBias) const {
    checkUnit(unit);
    const TexCoordUnit& slot = m_texCoords[static_cast<std::size_t>(unit)];
    if (slot.array && !scaleBias.isNull()) {
        const jint components = slot.array->getComponentCount();
        // With a bias the caller needs room for the scale and one value per component, so 4 for a
        // 3-component array. Without one, 3 suffice: the scale and two zeros, whatever the
        // component count. If the unit has no array, scaleBias is not touched.
        const jint needed = 1 + (slot.bias ? components : 2);
        if (scaleBias.length() < needed) {
            throw IllegalArgumentException("scaleBias too short");
        }
        scaleBias[0] = slot.scale;
        for (jint i = 0; i < needed - 1; ++i) {
            scaleBias[i + 1] = slot.bias ? (*slot.bias)[static_cast<std::size_t>(i)] : 0.0f;
        }
    }
    return slot.array;
}

// Positions must be set and i must be in range; neither is checked. Scale comes before bias: a raw
// 10 with scale 0.5 and bias 1 gives 6, the same result as the matrices of applyScaleBias.
void VertexBuffer::getVertex(jint i, Vec4f& out) const {
    out.set(m_positions->rawComponent(i, 0) * m_vertexScale,
            m_positions->rawComponent(i, 1) * m_vertexScale,
            m_positions->rawComponent(i, 2) * m_vertexScale, 1);
    if (m_vertexBias) {
        out.x += (*m_vertexBias)[0];
        out.y += (*m_vertexBias)[1];
        out.z += (*m_vertexBias)[2];
    }
}

// Gives the stored integers without scaling them to unit length, and with w = 1. A caller that
// needs a direction has to set w to 0 and normalize.
bool VertexBuffer::getNormalVertex(jint i, Vec4f& out) const {
    if (!m_normals) {
        return false;
    }
    out.set(m_normals->rawComponent(i, 0), m_normals->rawComponent(i, 1),
            m_normals->rawComponent(i, 2), 1);
    return true;
}

// unit is not checked here, unlike in the setters. Only the first two coordinates are used, so a
// third one is dropped and z is 0.
bool VertexBuffer::getTexVertex(jint i, jint unit, Vec4f& out) const {
    const TexCoordUnit& slot = m_texCoords[static_cast<std::size_t>(unit)];
    if (!slot.array) {
        return false;
    }
    out.set(slot.array->rawComponent(i, 0) * slot.scale,
            slot.array->rawComponent(i, 1) * slot.scale, 0, 1);
    if (slot.bias) {
        out.x += (*slot.bias)[0];
        out.y += (*slot.bias)[1];
    }
    return true;
}

// Binds the arrays for the draw that follows. OpenGL keeps just the pointers, so this buffer and
// its arrays must stay alive and unchanged until the draw is done.
void VertexBuffer::load(jint requiredMask, jfloat alphaFactor) {
    // requiredMask & ~m_arrayMask leaves the bits that are required but not present. Positions are
    // needed whatever the mask says. The test stands before the first OpenGL call, so a failure
    // leaves the client state alone.
    if (!m_positions || (requiredMask & ~m_arrayMask) != 0) {
        throw java::lang::IllegalStateException("required mask " + String::valueOf(requiredMask) +
                                                ", got " + String::valueOf(m_arrayMask));
    }
    const gl::Api& g = gl::api();
    g.glEnableClientState(GL_VERTEX_ARRAY);
    convertToIntegers(*m_positions, m_positionData);
    g.glVertexPointer(m_positions->getComponentCount(), GL_INT, 0, m_positionData.data());
    if (m_normals) {
        g.glEnableClientState(GL_NORMAL_ARRAY);
        convertToIntegers(*m_normals, m_normalData);
        g.glNormalPointer(GL_INT, 0, m_normalData.data());
    } else {
        // Client state outlasts a draw: left enabled, the array would still point at the normals
        // of a buffer drawn earlier.
        g.glDisableClientState(GL_NORMAL_ARRAY);
    }
    for (std::size_t unit = 0; unit < m_texCoords.size(); ++unit) {
        TexCoordUnit& slot = m_texCoords[unit];
        // Chooses the unit that the enable, disable and pointer calls below act on, so it has to
        // come first. Units without an array are visited too, to switch off what an earlier draw
        // enabled.
        g.glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        if (slot.array) {
            g.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            slot.glData.resize(static_cast<std::size_t>(slot.array->length()));
            slot.array->getFloatValues(slot.glData.data());
            g.glTexCoordPointer(slot.array->getComponentCount(), GL_FLOAT, 0, slot.glData.data());
        } else {
            g.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    loadColors(alphaFactor);
}

void VertexBuffer::loadColors(jfloat alphaFactor) {
    const gl::Api& g = gl::api();
    if (!m_colors) {
        // Unsigned, so that the shift by 24 yields an alpha of 0..255 without sign bits.
        const auto color = static_cast<std::uint32_t>(m_defaultColor);
        // alphaFactor scales the alpha alone, and the product is truncated: 255 · 0.5 = 127.5
        // becomes 127.
        const float alpha = static_cast<float>(color >> 24) * alphaFactor;
        g.glColor4ub(static_cast<GLubyte>(color >> 16), static_cast<GLubyte>(color >> 8),
                     static_cast<GLubyte>(color), static_cast<GLubyte>(truncateToInt(alpha)));
        g.glDisableClientState(GL_COLOR_ARRAY);
        return;
    }
    g.glEnableClientState(GL_COLOR_ARRAY);
    const jint components = m_colors->getComponentCount();
    const jbyte* bytes = m_colors->getByteValues().data();
    // With nothing to scale, OpenGL reads straight from the colour array's own storage and no copy
    // is made.
    if (alphaFactor == 1.0f) {
        g.glColorPointer(components, GL_UNSIGNED_BYTE, 0, bytes);
        return;
    }
    // Otherwise the colours are rewritten as RGBA, because a 3-component array has no alpha to
    // scale. The colour array holds m_vertexCount vertices, as updateArray enforces, so the loop
    // stays inside it.
    m_colorCache.resize(static_cast<std::size_t>(m_vertexCount) * 4);
    for (jint i = 0; i < m_vertexCount; ++i) {
        const jbyte* in = bytes + i * components;
        std::uint8_t* out = m_colorCache.data() + i * 4;
        const int alpha = components == 4 ? Util::b2ub(in[3]) : 255;
        out[0] = static_cast<std::uint8_t>(in[0]);
        out[1] = static_cast<std::uint8_t>(in[1]);
        out[2] = static_cast<std::uint8_t>(in[2]);
        // Here 0.5 is added before truncating: 255 · 0.5 + 0.5 = 128.
        out[3] = static_cast<std::uint8_t>(
            truncateToInt(static_cast<float>(alpha) * alphaFactor + 0.5f));
    }
    g.glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colorCache.data());
}

// Multiplies onto the matrices in place, so the texture and modelview matrices must be set up
// beforehand, and a second call on the same matrices would apply scale and bias twice. Translating
// before scaling makes the scale act first on a vertex, giving raw · scale + bias.
void VertexBuffer::applyScaleBias() const {
    const gl::Api& g = gl::api();
    for (std::size_t unit = 0; unit < m_texCoords.size(); ++unit) {
        const TexCoordUnit& slot = m_texCoords[unit];
        if (!slot.array) {
            continue;
        }
        // The texture matrix belongs to the active unit, so the unit is selected before the matrix
        // is changed. The last unit with an array stays active afterwards.
        g.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        g.glMatrixMode(GL_TEXTURE);
        if (slot.bias) {
            g.glTranslatef((*slot.bias)[0], (*slot.bias)[1], (*slot.bias)[2]);
        }
        g.glScalef(slot.scale, slot.scale, slot.scale);
    }
    // Modelview mode is also what the caller finds current on return.
    g.glMatrixMode(GL_MODELVIEW);
    if (m_vertexBias) {
        g.glTranslatef((*m_vertexBias)[0], (*m_vertexBias)[1], (*m_vertexBias)[2]);
    }
    g.glScalef(m_vertexScale, m_vertexScale, m_vertexScale);
}

// Animation reaches just the default colour and its alpha; scale, bias and the arrays are not
// targets.
bool VertexBuffer::isCompatible(const AnimationTrack& track) const {
    const jint property = track.getTargetProperty();
    return property == AnimationTrack::ALPHA || property == AnimationTrack::COLOR;
}

// Changes m_defaultColor, which loadColors reads only when there is no colour array, so these
// tracks have no visible effect on a buffer with one. value needs at least one entry for ALPHA.
void VertexBuffer::updateProperty(jint property, std::span<const float> value) {
    switch (property) {
    case AnimationTrack::ALPHA:
        m_defaultColor = withAlpha(m_defaultColor, value[0]);
        break;
    case AnimationTrack::COLOR:
        m_defaultColor = withRgb(m_defaultColor, value);
        break;
    default:
        Object3D::updateProperty(property, value);
    }
}

// Empty slots are skipped. An array used in several slots is listed once for each of them.
void VertexBuffer::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Object3D::collectReferences(out);
    for (const auto& array : {m_positions, m_normals, m_colors}) {
        if (array) {
            out.push_back(array);
        }
    }
    for (const TexCoordUnit& slot : m_texCoords) {
        if (slot.array) {
            out.push_back(slot.array);
        }
    }
}

// The clone shares the vertex arrays with the original, so a later change to their values shows in
// both. Converted data such as glData is not copied, since load fills it again.
std::shared_ptr<Object3D> VertexBuffer::createClone() const {
    auto clone = std::make_shared<VertexBuffer>();
    clone->copy(*this);
    clone->m_positions = m_positions;
    clone->m_vertexScale = m_vertexScale;
    clone->m_vertexBias = m_vertexBias;
    clone->m_normals = m_normals;
    clone->m_colors = m_colors;
    for (std::size_t unit = 0; unit < m_texCoords.size(); ++unit) {
        clone->m_texCoords[unit].array = m_texCoords[unit].array;
        clone->m_texCoords[unit].scale = m_texCoords[unit].scale;
        clone->m_texCoords[unit].bias = m_texCoords[unit].bias;
    }
    clone->m_defaultColor = m_defaultColor;
    // The pointers were assigned without updateArray, so count and mask have to be carried over by
    // hand to match them.
    clone->m_vertexCount = m_vertexCount;
    clone->m_arrayCount = m_arrayCount;
    clone->m_arrayMask = m_arrayMask;
    return clone;
}

} // namespace javax::microedition::m3g
