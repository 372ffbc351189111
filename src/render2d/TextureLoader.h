// TextureLoader: makes OpenGL textures from ARGB pictures, from picture files by name (each
// file read once, then served from a cache), or empty. Every OpenGL call goes through the
// dispatch table; like the context, a loader is used on the OpenGL thread only.
//
// Pictures by name: the file "res/" + name of the working directory when there is one, else
// the game's packaged resource `name` (the lookup Image::createImage uses), so a game started
// from its executable with the pictures compiled in finds them too. Decoding is the host's own
// PNG decoder with the platform picture decoder for what it refuses, as for Image.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"
#include "render2d/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kxemu {

class TextureLoader {
public:
    // An empty texture of a picture size: filters set, no texels, texture size and ratios 0.
    // Same as getTexture(width, height, GL_RGBA, GL_LINEAR, GL_LINEAR).
    std::shared_ptr<Texture> getTexture(jint width, jint height);
    // dstPixelFormat is accepted for symmetry with the upload form and not used.
    std::shared_ptr<Texture> getTexture(jint width, jint height, jint dstPixelFormat,
                                        jint minFilter, jint magFilter);
    // The picture uploaded as an RGBA texture of power-of-two size: GL_TEXTURE_2D, GL_RGBA,
    // GL_LINEAR filters. Throws NullPointerException for a null picture.
    std::shared_ptr<Texture> getTexture(const std::shared_ptr<const platform::Surface>& image);
    std::shared_ptr<Texture> getTexture(const std::shared_ptr<const platform::Surface>& image,
                                        jint target, jint dstPixelFormat, jint minFilter,
                                        jint magFilter);
    // The picture named `name` (see above), uploaded on the first request and the same Texture
    // for every later one. Throws IOException when it cannot be read or decoded; nothing is
    // cached then.
    std::shared_ptr<Texture> getTexture(const java::lang::String& name);
    // The picture named `name`, uploaded anew on every call (no cache).
    std::shared_ptr<Texture> getTexture(const java::lang::String& name, jint target,
                                        jint dstPixelFormat, jint minFilter, jint magFilter);

    // One new texture name.
    static jint createTextureID();
    // The smallest power of two that is at least n, and at least 2.
    static jint get2Fold(jint n);
    // The texels of `image` for a texture: sets the texture size (and so the ratios) of
    // `texture`, then returns texWidth × texHeight pixels of R, G, B, A bytes, rows top to
    // bottom, the picture in the top-left corner and transparent black (0, 0, 0, 0) elsewhere.
    static std::vector<std::uint8_t> convertImageData(const platform::Surface& image,
                                                      Texture& texture);
    // The picture named `name` (see above). Throws IOException when it cannot be read or
    // decoded.
    static std::shared_ptr<platform::Surface> loadImage(const java::lang::String& name);

private:
    std::unordered_map<java::lang::String, std::shared_ptr<Texture>> m_table;
};

} // namespace kxemu
