// Texture: the picture and texture sizes of one OpenGL texture, and binding it.
#include "render2d/Texture.h"

#include "platform/gl/private/GlApi.h"

namespace kxemu {

// Later OpenGL calls on the same target, such as parameter settings and uploads, then act on this
// texture.
void Texture::bind() const {
    platform::gl::api().glBindTexture(static_cast<GLenum>(m_target),
                                      static_cast<GLuint>(m_textureID));
}

void Texture::setWidth(jint width) {
    m_width = width;
    updateWidthRatio();
}

void Texture::setHeight(jint height) {
    m_height = height;
    updateHeightRatio();
}

void Texture::setTextureWidth(jint texWidth) {
    m_texWidth = texWidth;
    updateWidthRatio();
}

void Texture::setTextureHeight(jint texHeight) {
    m_texHeight = texHeight;
    updateHeightRatio();
}

// Both width setters call this, so their order does not matter. A picture 100 wide in a texture
// 128 wide gives 0.78125; with texture width 0 the ratio keeps its value, avoiding a division by
// zero.
void Texture::updateWidthRatio() {
    if (m_texWidth != 0) {
        m_widthRatio = static_cast<jfloat>(m_width) / static_cast<jfloat>(m_texWidth);
    }
}

void Texture::updateHeightRatio() {
    if (m_texHeight != 0) {
        m_heightRatio = static_cast<jfloat>(m_height) / static_cast<jfloat>(m_texHeight);
    }
}

} // namespace kxemu
