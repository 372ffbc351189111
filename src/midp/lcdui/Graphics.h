// MIDP Graphics: the drawing context of the screen buffer and of mutable images.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"

namespace javax::microedition::lcdui {

class Graphics {
public:
    explicit Graphics(kxemu::platform::Surface* target) : m_target(target) { resetClip(); }

    void setColor(jint rgb) { m_color = static_cast<std::uint32_t>(rgb) | 0xFF000000u; }
    void setClip(jint x, jint y, jint width, jint height);
    void fillRect(jint x, jint y, jint width, jint height);
    void translate(jint x, jint y) {
        m_translateX += x;
        m_translateY += y;
    }
    jint getClipX() const { return m_clipX - m_translateX; }
    jint getClipY() const { return m_clipY - m_translateY; }
    jint getClipWidth() const { return m_clipWidth; }
    jint getClipHeight() const { return m_clipHeight; }

private:
    kxemu::platform::Surface* m_target = nullptr;
    std::uint32_t m_color = 0xFF000000u;
    jint m_translateX = 0;
    jint m_translateY = 0;
    jint m_clipX = 0;
    jint m_clipY = 0;
    jint m_clipWidth = 0;
    jint m_clipHeight = 0;

    void resetClip();
};

} // namespace javax::microedition::lcdui
