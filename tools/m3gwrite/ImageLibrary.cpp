// Decodes PNG pictures with the host's lcdui Image and keeps one Image2D per picture.
#include "ImageLibrary.h"

#include "ToolError.h"
#include "java/lang.h"
#include "midp/lcdui/Image.h"

#include <fstream>
#include <iterator>

namespace kxemu::m3gwrite {

using javax::microedition::m3g::Image2D;

namespace {

bool hasTranslucency(javax::microedition::lcdui::Image& image) {
    const jint width = image.getWidth();
    const jint height = image.getHeight();
    java::lang::Array<jint> argb(width * height);
    image.getRGB(argb, 0, width, 0, 0, width, height);
    for (jint i = 0; i < argb.length(); ++i) {
        // The unsigned cast makes the shift bring in zeros. With a signed value an opaque
        // 0xFF000000 would shift to -1, differ from 0xFF and pass for translucent.
        if ((static_cast<std::uint32_t>(argb[i]) >> 24) != 0xFF) {
            return true;
        }
    }
    return false;
}

bool isPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size is tested first so that the comparison cannot run past the end of a short input.
    return bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
}

} // namespace

std::shared_ptr<Image2D> ImageLibrary::fromFile(const std::string& path) {
    // A hit here avoids opening the file again. The path is compared as plain text, so two
    // spellings of one path give two images.
    if (const auto found = m_images.find(path); found != m_images.end()) {
        return found->second;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ToolError(path + ": cannot be opened");
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return fromBytes(path, bytes);
}

// File paths and the keys given here share one map. When the key is already present its image is
// returned and `png` is not looked at.
std::shared_ptr<Image2D> ImageLibrary::fromBytes(const std::string& key,
                                                 std::span<const std::uint8_t> png) {
    if (const auto found = m_images.find(key); found != m_images.end()) {
        return found->second;
    }
    if (!isPng(png)) {
        throw ToolError(key + ": is not a PNG picture (textures must be PNG)");
    }
    java::lang::Array<jbyte> data(static_cast<jint>(png.size()));
    std::copy(png.begin(), png.end(), reinterpret_cast<std::uint8_t*>(data.data()));
    std::shared_ptr<javax::microedition::lcdui::Image> picture;
    // The decoder's own exception does not know the key, so it is rethrown as a ToolError that
    // names the picture.
    try {
        picture = javax::microedition::lcdui::Image::createImage(data, 0, data.length());
    } catch (const java::lang::Throwable& error) {
        throw ToolError(key + ": the PNG picture cannot be decoded (" + std::string(error.what()) +
                        ")");
    }
    auto image = std::make_shared<Image2D>(hasTranslucency(*picture) ? Image2D::RGBA : Image2D::RGB,
                                           picture);
    // Stored only after decoding has succeeded, so a picture that failed is tried afresh on the
    // next call.
    m_images.emplace(key, image);
    return image;
}

bool isTextureSized(const Image2D& image) {
    // Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, but 96 & 95 is
    // 64. Zero would pass that test, hence side > 0. The two sides may differ.
    const auto powerOfTwo = [](jint side) { return side > 0 && (side & (side - 1)) == 0; };
    return powerOfTwo(image.getWidth()) && powerOfTwo(image.getHeight());
}

} // namespace kxemu::m3gwrite
