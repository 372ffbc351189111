// Texture: the OpenGL copy of one picture, a texture name together with the picture's size and
// the power-of-two size of the texture that holds it (the picture sits in its top-left corner).
#pragma once

#include "java/lang.h"

namespace kxemu {

class Texture {
public:
    Texture(jint target, jint textureID) : m_target(target), m_textureID(textureID) {}

    // Makes this the texture drawn with, through the OpenGL dispatch table.
    void bind() const;

    jint getTarget() const { return m_target; }
    jint getTextureID() const { return m_textureID; }
    jint getImageWidth() const { return m_width; }
    jint getImageHeight() const { return m_height; }
    jint getTextureWidth() const { return m_texWidth; }
    jint getTextureHeight() const { return m_texHeight; }
    // The texture coordinates of the picture's right and bottom edges (picture size divided by
    // texture size); 0 while the texture has no size, as an empty texture does.
    jfloat getWidth() const { return m_widthRatio; }
    jfloat getHeight() const { return m_heightRatio; }

    void setWidth(jint width);
    void setHeight(jint height);
    void setTextureWidth(jint texWidth);
    void setTextureHeight(jint texHeight);

private:
    jint m_target;
    jint m_textureID;
    jint m_width = 0;
    jint m_height = 0;
    jint m_texWidth = 0;
    jint m_texHeight = 0;
    jfloat m_widthRatio = 0.0f;
    jfloat m_heightRatio = 0.0f;

    void updateWidthRatio();
    void updateHeightRatio();
};

} // namespace kxemu
