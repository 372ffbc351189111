// Background: how the colour and depth buffers are cleared before a frame, optionally with an
// image drawn over the viewport, once or tiled, from a crop rectangle.
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

class Image2D;

class Background : public Object3D {
public:
    static constexpr jint BORDER = 32;
    static constexpr jint REPEAT = 33;

    Background() = default;

    void setColor(jint argb) { m_color = argb; }
    jint getColor() const { return m_color; }
    // Null, or an RGB or RGBA image; the crop becomes the whole image.
    void setImage(const std::shared_ptr<Image2D>& image);
    const std::shared_ptr<Image2D>& getImage() const { return m_image; }
    void setImageMode(jint modeX, jint modeY);
    jint getImageModeX() const { return m_modeX; }
    jint getImageModeY() const { return m_modeY; }
    void setCrop(jint x, jint y, jint width, jint height);
    jint getCropX() const { return m_cropX; }
    jint getCropY() const { return m_cropY; }
    jint getCropWidth() const { return m_cropWidth; }
    jint getCropHeight() const { return m_cropHeight; }
    void setColorClearEnable(bool enable) { m_colorClear = enable; }
    bool isColorClearEnabled() const { return m_colorClear; }
    void setDepthClearEnable(bool enable) { m_depthClear = enable; }
    bool isDepthClearEnabled() const { return m_depthClear; }

    // Host side: clears and draws the image into a viewport of that size; the image format
    // must equal targetFormat (an Image2D format).
    void apply(jint viewportWidth, jint viewportHeight, jint targetFormat);
    // The clear of a frame without a background.
    static void applyDefaults();
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_color = 0;
    std::shared_ptr<Image2D> m_image;
    jint m_modeX = BORDER;
    jint m_modeY = BORDER;
    jint m_cropX = 0;
    jint m_cropY = 0;
    jint m_cropWidth = 0;
    jint m_cropHeight = 0;
    bool m_colorClear = true;
    bool m_depthClear = true;

    void drawImage(jint viewportWidth, jint viewportHeight);
};

} // namespace javax::microedition::m3g
