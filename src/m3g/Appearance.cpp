// Appearance's OpenGL state in the fixed order compositing, fog, polygon mode, material,
// textures; no state is cached, so the result never depends on the previous draw.
#include "m3g/Appearance.h"

#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"
#include "m3g/Texture2D.h"
#include "m3g/VertexBuffer.h"
#include "platform/gl/private/GlApi.h"

#include <algorithm>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::String;

// Throws before the layer is stored, so a rejected call leaves the old one in place. The range is
// what getSortKey can hold: 63 << 25 is 2113929216, and the blended bit on top of it still fits a
// jint, while 64 << 25 would not. No animationSetupChanged here, since a number brings no animated
// object with it.
void Appearance::setLayer(jint layer) {
    if (layer < -63 || layer > 63) {
        throw java::lang::IndexOutOfBoundsException("layer " + String::valueOf(layer));
    }
    m_layer = layer;
}

// A negative unit has to be caught here, because the callers then cast it to std::size_t, where it
// would become a huge index.
void Appearance::checkUnit(jint unit) const {
    if (unit < 0 || unit >= Defs::NUM_TEXTURE_UNITS) {
        throw java::lang::IndexOutOfBoundsException("texture unit " + String::valueOf(unit));
    }
}

// A null texture empties the unit. The change is announced because visitAnimated walks the
// textures, so a new one can bring tracks into the scene or take them out.
void Appearance::setTexture(jint unit, std::shared_ptr<Texture2D> texture) {
    checkUnit(unit);
    m_textures[static_cast<std::size_t>(unit)] = std::move(texture);
    animationSetupChanged();
}

std::shared_ptr<Texture2D> Appearance::getTexture(jint unit) const {
    checkUnit(unit);
    return m_textures[static_cast<std::size_t>(unit)];
}

void Appearance::applyCompositingAndFog(bool colorWrite, bool alphaWrite) const {
    if (m_compositing) {
        m_compositing->apply(colorWrite, alphaWrite);
    } else {
        CompositingMode::applyDefaults(colorWrite, alphaWrite);
    }
    if (m_fog) {
        m_fog->apply();
    } else {
        Fog::applyDefaults();
    }
}

// alphaFactor goes to the material alone; without a material nothing in this method uses it.
void Appearance::apply(jfloat alphaFactor) const {
    const gl::Api& g = gl::api();
    applyCompositingAndFog(true, true);
    if (m_polygonMode) {
        m_polygonMode->apply();
    } else {
        PolygonMode::applyDefaults();
    }
    if (m_material) {
        m_material->apply(alphaFactor);
    } else {
        // With no material the draw is unlit: OpenGL then takes the fragment colour straight from
        // the current or per-vertex colour, so colour tracking has to be off as well.
        g.glDisable(GL_COLOR_MATERIAL);
        g.glDisable(GL_LIGHTING);
    }
    // Empty units are switched off explicitly, as an earlier draw may have left them on. The loop
    // ends with the last unit active, so later texture calls must select their own unit.
    for (std::size_t unit = 0; unit < m_textures.size(); ++unit) {
        g.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        if (m_textures[unit]) {
            m_textures[unit]->apply();
        } else {
            g.glDisable(GL_TEXTURE_2D);
        }
    }
}

void Appearance::applySprite(bool colorWrite, bool alphaWrite) const {
    const gl::Api& g = gl::api();
    applyCompositingAndFog(colorWrite, alphaWrite);
    for (std::size_t unit = 0; unit < m_textures.size(); ++unit) {
        g.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        g.glDisable(GL_TEXTURE_2D);
    }
}

// Normals are requested only when a material is present, as only lighting needs them. The texture
// bits rely on the TEXCOORD flags being consecutive: a texture in unit 1 alone adds TEXCOORD0 <<
// 1.
jint Appearance::getVertexMask() const {
    jint mask = VertexBuffer::POSITION;
    if (m_material) {
        mask |= VertexBuffer::NORMAL;
    }
    for (std::size_t unit = 0; unit < m_textures.size(); ++unit) {
        if (m_textures[unit]) {
            mask |= VertexBuffer::TEXCOORD0 << unit;
        }
    }
    return mask;
}

// The blended bit lies just below the layer, so it orders appearances within one layer and never
// across layers: layer 0 gives 0 opaque and 16777216 blended, layer 1 starts at 33554432, and
// layer -1 gives -33554432 and -16777216. An appearance without a compositing mode counts as
// opaque.
jint Appearance::getSortKey() const {
    // layer << 25 in two's complement, as the shift of a negative layer gives in Java.
    jint key = static_cast<jint>(static_cast<std::uint32_t>(m_layer) << 25);
    if (m_compositing && m_compositing->getBlending() != CompositingMode::REPLACE) {
        key += 1 << 24;
    }
    return key;
}

// Runs for every appearance of a scene whenever animate() walks it: the components are
// visited in place rather than gathered into a list first.
void Appearance::visitAnimated(const std::function<void(Object3D&)>& visit) {
    Object3D::visitAnimated(visit);
    Object3D* const components[] = {m_compositing.get(), m_fog.get(), m_polygonMode.get(),
                                    m_material.get()};
    for (Object3D* component : components) {
        if (component) {
            component->visitAnimated(visit);
        }
    }
    for (const auto& texture : m_textures) {
        if (texture) {
            texture->visitAnimated(visit);
        }
    }
}

// Absent components are skipped, so the list holds no null from here. A texture set in two units
// is listed twice.
void Appearance::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Object3D::collectReferences(out);
    const std::shared_ptr<Object3D> components[] = {m_compositing, m_fog, m_polygonMode,
                                                    m_material};
    for (const auto& component : components) {
        if (component) {
            out.push_back(component);
        }
    }
    for (const auto& texture : m_textures) {
        if (texture) {
            out.push_back(texture);
        }
    }
}

// The clone shares its components with the original: a change made to the material through one
// appearance shows in both, while replacing the material in one does not touch the other.
std::shared_ptr<Object3D> Appearance::createClone() const {
    auto clone = std::make_shared<Appearance>();
    clone->copy(*this);
    clone->m_compositing = m_compositing;
    clone->m_fog = m_fog;
    clone->m_layer = m_layer;
    clone->m_polygonMode = m_polygonMode;
    clone->m_material = m_material;
    clone->m_textures = m_textures;
    return clone;
}

} // namespace javax::microedition::m3g
