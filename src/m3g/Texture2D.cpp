// Texture2D's checks, mipmap generation and OpenGL state. Every apply() writes the complete
// texture state; the level bytes go to OpenGL again only after they changed.
#include "m3g/Texture2D.h"

#include "m3g/AnimationTrack.h"
#include "m3g/AppearanceColors.h"
#include "m3g/Defs.h"
#include "m3g/Image2D.h"
#include "platform/gl/private/GlApi.h"

#include <cmath>

namespace javax::microedition::m3g {

namespace gl = kxemu::platform::gl;
using java::lang::IllegalArgumentException;
using java::lang::String;

namespace {

// Zero has to be ruled out first because 0 & -1 is 0 and would pass the bit test. A power of two
// shares no bit with its predecessor: 64 & 63 is 0, while 96 & 95 is 64 and is refused.
bool isValidSide(jint side) {
    return side >= 1 && side <= Defs::MAX_TEXTURE_DIMENSION && (side & (side - 1)) == 0;
}

// Values without a case of their own fall back to modulation; setBlending has already limited the
// range.
GLenum glTextureFunction(jint func) {
    switch (func) {
    case Texture2D::FUNC_ADD:
        return GL_ADD;
    case Texture2D::FUNC_BLEND:
        return GL_BLEND;
    case Texture2D::FUNC_DECAL:
        return GL_DECAL;
    case Texture2D::FUNC_REPLACE:
        return GL_REPLACE;
    default:
        return GL_MODULATE;
    }
}

} // namespace

Texture2D::Texture2D(const std::shared_ptr<Image2D>& image) {
    setImage(image);
}

// Both checks come before any member changes, so a refused image leaves the previous one in use.
// The sides are tested separately, so 64 x 16 is accepted.
void Texture2D::setImage(const std::shared_ptr<Image2D>& image) {
    if (!image) {
        throw java::lang::NullPointerException("image is null");
    }
    if (!isValidSide(image->getWidth()) || !isValidSide(image->getHeight())) {
        throw IllegalArgumentException("texture image " + String::valueOf(image->getWidth()) +
                                       " x " + String::valueOf(image->getHeight()) +
                                       " is not a power of two up to " +
                                       String::valueOf(Defs::MAX_TEXTURE_DIMENSION));
    }
    m_image = image;
    const auto largest = static_cast<float>(std::max(image->getWidth(), image->getHeight()));
    // The longer side sets the number of levels down to 1 x 1: for 64 x 16, log2(64) + 1 gives 7,
    // ending in 4 x 1, 2 x 1 and 1 x 1.
    m_levels = static_cast<jint>(std::log(largest) / std::log(2.0f)) + 1;
    // Makes prepareLevels copy the bytes at the next apply() even if the new image does not report
    // itself dirty.
    m_newImage = true;
}

// The level filter may be any of the three constants, but FILTER_BASE_LEVEL is refused as an image
// filter. Nothing reaches OpenGL here; a change between base level and mipmaps is noticed by
// prepareLevels through the level count.
void Texture2D::setFiltering(jint levelFilter, jint imageFilter) {
    if (levelFilter < FILTER_BASE_LEVEL || levelFilter > FILTER_NEAREST ||
        (imageFilter != FILTER_LINEAR && imageFilter != FILTER_NEAREST)) {
        throw IllegalArgumentException("filters " + String::valueOf(levelFilter) + ", " +
                                       String::valueOf(imageFilter));
    }
    m_levelFilter = levelFilter;
    m_imageFilter = imageFilter;
}

// Both modes are checked before either is stored, so a failure never leaves half a change.
void Texture2D::setWrapping(jint wrapS, jint wrapT) {
    const auto valid = [](jint wrap) { return wrap == WRAP_CLAMP || wrap == WRAP_REPEAT; };
    if (!valid(wrapS) || !valid(wrapT)) {
        throw IllegalArgumentException("wrapping " + String::valueOf(wrapS) + ", " +
                                       String::valueOf(wrapT));
    }
    m_wrapS = wrapS;
    m_wrapT = wrapT;
}

void Texture2D::setBlending(jint func) {
    if (func < FUNC_ADD || func > FUNC_REPLACE) {
        throw IllegalArgumentException("texture blending " + String::valueOf(func));
    }
    m_blendFunc = func;
}

void Texture2D::apply() {
    const gl::Api& g = gl::api();
    if (!m_image) {
        g.glDisable(GL_TEXTURE_2D);
        return;
    }
    // Zero marks a texture without an OpenGL name yet. The name is made on first use, when a
    // context must be current anyway, and then kept across image changes.
    if (m_texObjName == 0) {
        g.glGenTextures(1, &m_texObjName);
    }
    // The upload and the filter and wrap parameters below act on the bound texture, so the binding
    // has to come before them.
    g.glBindTexture(GL_TEXTURE_2D, m_texObjName);
    float composite[16];
    getCompositeMatrix(composite);
    g.glMatrixMode(GL_TEXTURE);
    g.glLoadMatrixf(composite);
    // Matrix loads elsewhere that expect the modelview matrix would otherwise overwrite the
    // texture matrix.
    g.glMatrixMode(GL_MODELVIEW);
    g.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                static_cast<GLint>(glTextureFunction(m_blendFunc)));
    float blendColor[4];
    colorToFloats(m_blendColor, blendColor);
    g.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, blendColor);
    // Has to run before the test of m_uploaded, because it clears that flag when the levels
    // change.
    prepareLevels();
    if (!m_uploaded) {
        upload();
        m_uploaded = true;
    }
    applyParameters();
    g.glEnable(GL_TEXTURE_2D);
}

// Brings the byte copies of the levels up to date, touching only what changed, and clears
// m_uploaded whenever OpenGL's copy is out of date.
void Texture2D::prepareLevels() {
    const std::size_t count =
        m_levelFilter == FILTER_BASE_LEVEL ? 1 : static_cast<std::size_t>(m_levels);
    // True on the first call, when there are no levels, and when a filter or image change alters
    // the count, such as from 1 to 7 for a 64 x 16 image.
    const bool reallocated = m_mipmapImages.size() != count;
    if (reallocated) {
        m_mipmapImages.clear();
        m_uploaded = false;
    }
    const bool changed = m_image->isDirty() || m_newImage || m_mipmapImages.empty();
    if (changed) {
        const std::vector<std::uint8_t>& bytes = m_image->getImage();
        if (m_mipmapImages.empty()) {
            m_mipmapImages.emplace_back(bytes.data(), bytes.size());
        } else {
            m_mipmapImages[0].setImage(bytes.data(), bytes.size());
        }
        m_uploaded = false;
    }
    if (count > 1 && (changed || reallocated)) {
        // Drops the old smaller levels and keeps the base. generateMipmaps appends to the list and
        // reads its last element, so leftovers would become the source of the new chain.
        m_mipmapImages.resize(1, m_mipmapImages[0]);
        generateMipmaps();
    }
    m_newImage = false;
}

// Each level is the truncated mean of the 2 × 2 blocks of the level above (of the 2 texels
// along the longer side once the other side is 1).
void Texture2D::generateMipmaps() {
    const std::size_t components = static_cast<std::size_t>(m_image->getNumComponents());
    jint width = m_image->getWidth();
    jint height = m_image->getHeight();
    for (jint level = 1; level < m_levels; ++level) {
        // Valid only until the emplace_back at the end of this pass, which may move the list's
        // elements.
        const std::vector<std::uint8_t>& above = m_mipmapImages.back().getPixels();
        const jint nextWidth = std::max(1, width / 2);
        const jint nextHeight = std::max(1, height / 2);
        std::vector<std::uint8_t> next(static_cast<std::size_t>(nextWidth * nextHeight) *
                                       components);
        const auto texel = [&](jint x, jint y, std::size_t c) {
            return static_cast<unsigned>(
                above[(static_cast<std::size_t>(y * width + x)) * components + c]);
        };
        for (jint y = 0; y < nextHeight; ++y) {
            for (jint x = 0; x < nextWidth; ++x) {
                for (std::size_t c = 0; c < components; ++c) {
                    unsigned value;
                    if (width > 1 && height > 1) {
                        // The sum is taken as unsigned, since four bytes can reach 1020. Texels
                        // 10, 11, 11 and 11 add up to 43, and 43 >> 2 gives 10. With power-of-two
                        // sides above 1, 2 * x + 1 and 2 * y + 1 stay inside the level above.
                        value = (texel(2 * x, 2 * y, c) + texel(2 * x + 1, 2 * y, c) +
                                 texel(2 * x, 2 * y + 1, c) + texel(2 * x + 1, 2 * y + 1, c)) >>
                                2;
                    } else if (width > 1) {
                        value = (texel(2 * x, 0, c) + texel(2 * x + 1, 0, c)) >> 1;
                    } else {
                        // Here the width is 1 and the height is still above 1, because the loop
                        // ends once the longer side has reached 1.
                        value = (texel(0, 2 * y, c) + texel(0, 2 * y + 1, c)) >> 1;
                    }
                    next[static_cast<std::size_t>(y * nextWidth + x) * components + c] =
                        static_cast<std::uint8_t>(value);
                }
            }
        }
        m_mipmapImages.emplace_back(next.data(), next.size());
        width = nextWidth;
        height = nextHeight;
    }
}

// Sends every prepared level to the texture bound by apply(); the position in the list is the
// OpenGL level number.
void Texture2D::upload() const {
    const gl::Api& g = gl::api();
    const GLenum format = m_image->emuGLFormat();
    for (std::size_t level = 0; level < m_mipmapImages.size(); ++level) {
        const auto shift = static_cast<int>(level);
        // The shorter side runs out first and is held at 1: level 5 of a 64 x 16 image is 2 wide,
        // and 16 >> 5 is 0, so its height becomes 1.
        g.glTexImage2D(GL_TEXTURE_2D, shift, static_cast<GLint>(format),
                       std::max(1, m_image->getWidth() >> shift),
                       std::max(1, m_image->getHeight() >> shift), 0, format, GL_UNSIGNED_BYTE,
                       m_mipmapImages[level].getPixels().data());
    }
}

void Texture2D::applyParameters() const {
    const gl::Api& g = gl::api();
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                      m_wrapS == WRAP_CLAMP ? GL_CLAMP : GL_REPEAT);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                      m_wrapT == WRAP_CLAMP ? GL_CLAMP : GL_REPEAT);
    const bool linear = m_imageFilter == FILTER_LINEAR;
    // Without level filtering the minification mode must not name mipmaps, since prepareLevels
    // then keeps just the base level and OpenGL treats a texture with missing levels as
    // incomplete.
    GLint minification = linear ? GL_LINEAR : GL_NEAREST;
    if (m_levelFilter == FILTER_LINEAR) {
        minification = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    } else if (m_levelFilter == FILTER_NEAREST) {
        minification = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    // Magnification has no mipmap modes, so only the image filter counts.
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

void Texture2D::applyDefaults() {
    gl::api().glDisable(GL_TEXTURE_2D);
}

bool Texture2D::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::COLOR || Transformable::isCompatible(track);
}

void Texture2D::updateProperty(jint property, std::span<const float> value) {
    if (property == AnimationTrack::COLOR) {
        // No upload is needed for an animated colour, because apply() sends the blend colour each
        // time.
        m_blendColor = withRgb(m_blendColor, value);
    } else {
        Transformable::updateProperty(property, value);
    }
}

void Texture2D::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Transformable::collectReferences(out);
    // Needs no null test: the constructor and setImage both refuse a null image.
    out.push_back(m_image);
}

// The duplicate shares the image but not the OpenGL name or the level copies, so it builds and
// uploads its own at its first apply(). A new setting has to be added to this list to survive
// duplication.
std::shared_ptr<Object3D> Texture2D::createClone() const {
    auto clone = std::make_shared<Texture2D>(m_image);
    clone->copy(*this);
    clone->copyComponents(*this);
    clone->m_levelFilter = m_levelFilter;
    clone->m_imageFilter = m_imageFilter;
    clone->m_wrapS = m_wrapS;
    clone->m_wrapT = m_wrapT;
    clone->m_blendFunc = m_blendFunc;
    clone->m_blendColor = m_blendColor;
    return clone;
}

} // namespace javax::microedition::m3g
