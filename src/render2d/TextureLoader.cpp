// TextureLoader: picture-to-texel conversion, texture uploads through the dispatch table, and
// the by-name cache.
#include "render2d/TextureLoader.h"

#include "core/ResourceAccess.h"
#include "java/io/IOException.h"
#include "platform/gl/private/GlApi.h"
#include "render2d/PictureDecoding.h"

#include <filesystem>

namespace kxemu {

using java::lang::Array;
using java::lang::String;
namespace gl = platform::gl;

namespace {

constexpr int BYTES_PER_TEXEL = 4;
// Above this a texture side cannot be a power of two that a jint holds.
constexpr jint MAX_SIDE = 1 << 30;

// Acts on whichever texture is bound to `target`, so the caller binds first. The loader uploads
// level 0 only, so a minifying filter that needs mipmaps would leave the texture incomplete.
void setFiltersAndWrap(GLenum target, jint minFilter, jint magFilter) {
    const gl::Api& g = gl::api();
    g.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    g.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    g.glTexParameterf(target, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_REPEAT));
    g.glTexParameterf(target, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_REPEAT));
}

// The bytes of "res/" + name in the working directory, else of the packaged resource.
Array<jbyte> readPictureFile(const String& name) {
    const String path = "res/" + name;
    std::error_code error;
    // A file in the directory wins over the packaged resource. With the error code argument a
    // failed lookup gives false instead of throwing, and so also leads to the resource.
    if (!std::filesystem::is_regular_file(path.toStdString(), error)) {
        return ResourceAccess::loadResource(name);
    }
    Array<jbyte> bytes = ResourceAccess::loadFile(path);
    if (bytes.isNull()) {
        throw java::io::IOException("Cannot read " + path);
    }
    return bytes;
}

} // namespace

std::shared_ptr<Texture> TextureLoader::getTexture(jint width, jint height) {
    return getTexture(width, height, GL_RGBA, GL_LINEAR, GL_LINEAR);
}

// Makes a texture name with filters and a picture size but uploads no texels. The texture size
// stays 0, and with it the ratios that getWidth and getHeight return.
std::shared_ptr<Texture> TextureLoader::getTexture(jint width, jint height, jint, jint minFilter,
                                                   jint magFilter) {
    auto texture = std::make_shared<Texture>(GL_TEXTURE_2D, createTextureID());
    texture->bind();
    texture->setWidth(width);
    texture->setHeight(height);
    setFiltersAndWrap(GL_TEXTURE_2D, minFilter, magFilter);
    return texture;
}

std::shared_ptr<Texture>
TextureLoader::getTexture(const std::shared_ptr<const platform::Surface>& image) {
    return getTexture(image, GL_TEXTURE_2D, GL_RGBA, GL_LINEAR, GL_LINEAR);
}

std::shared_ptr<Texture>
TextureLoader::getTexture(const std::shared_ptr<const platform::Surface>& image, jint target,
                          jint dstPixelFormat, jint minFilter, jint magFilter) {
    // Checked before a texture name is generated, so a null picture leaves no unused name behind.
    if (!image) {
        throw java::lang::NullPointerException("no picture to make a texture of");
    }
    auto texture = std::make_shared<Texture>(target, createTextureID());
    texture->bind();
    texture->setWidth(image->width());
    texture->setHeight(image->height());
    // Every picture of the host is ARGB, so the texels always carry alpha.
    const std::vector<std::uint8_t> texels = convertImageData(*image, *texture);
    const auto glTarget = static_cast<GLenum>(target);
    if (glTarget == GL_TEXTURE_2D) {
        setFiltersAndWrap(glTarget, minFilter, magFilter);
    }
    // The texels are R, G, B, A bytes as the format arguments say. OpenGL copies them during the
    // call, so the vector may go away afterwards.
    gl::api().glTexImage2D(glTarget, 0, dstPixelFormat, texture->getTextureWidth(),
                           texture->getTextureHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           texels.data());
    return texture;
}

// Returns the same shared texture for a repeated name. The table keeps a reference, so a cached
// texture object outlives its users; the overload with target and filters does not consult the
// table.
std::shared_ptr<Texture> TextureLoader::getTexture(const String& name) {
    if (auto cached = m_table.find(name); cached != m_table.end()) {
        return cached->second;
    }
    std::shared_ptr<Texture> texture =
        getTexture(name, GL_TEXTURE_2D, GL_RGBA, GL_LINEAR, GL_LINEAR);
    // Reached only after a successful load: a failure throws first, so nothing is cached and the
    // next call tries again.
    m_table.emplace(name, texture);
    return texture;
}

std::shared_ptr<Texture> TextureLoader::getTexture(const String& name, jint target,
                                                   jint dstPixelFormat, jint minFilter,
                                                   jint magFilter) {
    return getTexture(loadImage(name), target, dstPixelFormat, minFilter, magFilter);
}

jint TextureLoader::createTextureID() {
    GLuint id = 0;
    gl::api().glGenTextures(1, &id);
    return static_cast<jint>(id);
}

// The smallest power of two that is at least n, but never below 2: 1 gives 2, 100 gives 128 and
// 128 stays 128. Doubling stops at MAX_SIDE, since one more step would overflow a jint.
jint TextureLoader::get2Fold(jint n) {
    jint fold = 2;
    while (fold < n && fold < MAX_SIDE) {
        fold *= 2;
    }
    return fold;
}

// Copies the picture into the top-left corner of a power-of-two texel block and records the
// block's size in `texture`. A 100x60 picture gets 128x64 texels, 32768 bytes; columns 100 to 127
// and rows 60 to 63 stay zero, which is transparent black.
std::vector<std::uint8_t> TextureLoader::convertImageData(const platform::Surface& image,
                                                          Texture& texture) {
    const jint texWidth = get2Fold(image.width());
    const jint texHeight = get2Fold(image.height());
    texture.setTextureHeight(texHeight);
    texture.setTextureWidth(texWidth);
    const std::size_t stride = static_cast<std::size_t>(texWidth) * BYTES_PER_TEXEL;
    std::vector<std::uint8_t> texels(stride * static_cast<std::size_t>(texHeight), 0);
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* source = image.row(y);
        // Rows start a full texture width apart, not a picture width: with 128 texels, row 1
        // begins at byte 512.
        std::uint8_t* out = texels.data() + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < image.width(); ++x, out += BYTES_PER_TEXEL) {
            const std::uint32_t argb = source[x];
            out[0] = static_cast<std::uint8_t>(argb >> 16);
            out[1] = static_cast<std::uint8_t>(argb >> 8);
            out[2] = static_cast<std::uint8_t>(argb);
            out[3] = static_cast<std::uint8_t>(argb >> 24);
        }
    }
    return texels;
}

std::shared_ptr<platform::Surface> TextureLoader::loadImage(const String& name) {
    if (name.isNull()) {
        throw java::lang::NullPointerException("texture file name is null");
    }
    std::shared_ptr<platform::Surface> picture = decodePicture(readPictureFile(name));
    // An empty picture counts as a failed decode, so callers get at least one pixel or an
    // exception, never null.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) {
        throw java::io::IOException("Cannot decode the picture res/" + name);
    }
    return picture;
}

} // namespace kxemu
