// Texture2D: an Image2D applied to a submesh with filters, wrapping, a blend function and a
// transform of its own (the texture matrix). It owns one OpenGL texture name from first use.
#pragma once

#include "m3g/TextureImage2D.h"
#include "m3g/Transformable.h"

namespace javax::microedition::m3g {

class Image2D;

class Texture2D : public Transformable {
public:
    static constexpr jint FILTER_BASE_LEVEL = 208;
    static constexpr jint FILTER_LINEAR = 209;
    static constexpr jint FILTER_NEAREST = 210;
    static constexpr jint FUNC_ADD = 224;
    static constexpr jint FUNC_BLEND = 225;
    static constexpr jint FUNC_DECAL = 226;
    static constexpr jint FUNC_MODULATE = 227;
    static constexpr jint FUNC_REPLACE = 228;
    static constexpr jint WRAP_CLAMP = 240;
    static constexpr jint WRAP_REPEAT = 241;

    explicit Texture2D(const std::shared_ptr<Image2D>& image);

    void setImage(const std::shared_ptr<Image2D>& image);
    const std::shared_ptr<Image2D>& getImage() const { return m_image; }
    void setFiltering(jint levelFilter, jint imageFilter);
    jint getLevelFilter() const { return m_levelFilter; }
    jint getImageFilter() const { return m_imageFilter; }
    void setWrapping(jint wrapS, jint wrapT);
    jint getWrappingS() const { return m_wrapS; }
    jint getWrappingT() const { return m_wrapT; }
    void setBlending(jint func);
    jint getBlending() const { return m_blendFunc; }
    void setBlendColor(jint rgb) { m_blendColor = rgb & 0x00FFFFFF; }
    jint getBlendColor() const { return m_blendColor; }

    // Host side.
    // The number of mipmap levels of the image: floor(log2(max(width, height))) + 1.
    jint getLevelCount() const { return m_levels; }
    // Binds the texture to the active unit with its full state. The levels are uploaded
    // again only when the image or the set of levels changed since the last upload.
    void apply();
    static void applyDefaults();
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(jint property, std::span<const float> value) override;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    jint m_levelFilter = FILTER_BASE_LEVEL;
    jint m_imageFilter = FILTER_NEAREST;
    jint m_wrapS = WRAP_REPEAT;
    jint m_wrapT = WRAP_REPEAT;
    std::shared_ptr<Image2D> m_image;
    unsigned int m_texObjName = 0; // OpenGL texture name, 0 until first use
    std::vector<TextureImage2D> m_mipmapImages;
    jint m_levels = 1;
    jint m_blendFunc = FUNC_MODULATE;
    jint m_blendColor = 0;
    bool m_newImage = true;
    bool m_uploaded = false; // the levels in OpenGL match m_mipmapImages

    void prepareLevels();
    void generateMipmaps();
    void upload() const;
    void applyParameters() const;
};

} // namespace javax::microedition::m3g
