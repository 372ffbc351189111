/*
 * Creates pictures, decodes them and reads their pixels back. An image holds a decoded picture in
 * m_image, a raster in m_buffImage, or both. Byte sources are checked or read in full, then go
 * through fromBytes, which reports an undecodable picture as null so that each caller can choose
 * its own exception. Blank and RGB images go through emuSetUpRaster, which pairs the raster with a
 * Graphics that draws on it. getRGB prefers the raster and falls back to the decoded picture, and
 * copying an image is built on getRGB and createRGBImage.
 */
#include "midp/lcdui/Image.h"

#include "core/EmulatorState.h"
#include "core/Log.h"
#include "core/MidpConfig.h"
#include "core/ResourceAccess.h"
#include "java/io/IOException.h"
#include "midp/lcdui/Graphics.h"
#include "platform/raster/DrawContext.h"
#include "render2d/PNGReader.h"
#include "render2d/PictureDecoding.h"
#include "render2d/private/SoftwareRenderer2D.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace javax::microedition::lcdui {

using java::lang::Array;
using java::lang::String;
using kxemu::platform::Surface;

namespace {

// The same limit as the decoders': a raster beyond it is a mistake, not a picture.
constexpr jlong MAX_PIXELS = kxemu::PNGReader::MAX_PIXELS;
constexpr jint STREAM_CHUNK = 4096;

String sizeText(jint width, jint height) {
    return String::valueOf(width) + "x" + String::valueOf(height);
}

void requireRange(const Array<jbyte>& data, jint offset, jint length) {
    if (data.isNull()) {
        throw java::lang::NullPointerException("image data is null");
    }
    // Subtracting avoids the overflow that offset + length could cause: offset 2147483647 with
    // length 10 in an array of 100 is compared with 90 and refused. An empty range at the very
    // end, offset 100 and length 0, passes.
    if (offset < 0 || length < 0 || offset > data.length() - length) {
        throw java::lang::ArrayIndexOutOfBoundsException(
            "range " + String::valueOf(offset) + "+" + String::valueOf(length) +
            " outside an array of length " + String::valueOf(data.length()));
    }
}

// A picture as it reads back after being drawn onto a transparent raster: fully transparent
// pixels lose their colour.
std::uint32_t drawnOnTransparent(std::uint32_t argb) {
    // 0x00FFFFFF becomes 0, while a barely visible 0x01FF0000 stays as it is.
    return (argb >> 24) == 0 ? 0 : argb;
}

// The host's PNG decoder first; anything it refuses goes to the platform decoder.
void requireRasterSize(jint width, jint height) {
    // Runs before a raster is allocated. Both sides must be positive, so the product below cannot
    // come out positive from two negative sizes.
    if (width <= 0 || height <= 0) {
        throw java::lang::IllegalArgumentException("image size " + sizeText(width, height));
    }
    // Multiplied in 64 bits, because 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    if (static_cast<jlong>(width) * height > MAX_PIXELS) {
        throw java::lang::IllegalArgumentException("image size " + sizeText(width, height) +
                                                   " is too large");
    }
}

// A null surface and one with an empty side both count as no picture, so fromBytes and emuDecode
// report them alike as null.
bool hasPixels(const std::shared_ptr<Surface>& picture) {
    return picture && picture->width() > 0 && picture->height() > 0;
}

Array<jbyte> readToEnd(java::io::InputStream& stream) {
    std::vector<jbyte> bytes;
    Array<jbyte> chunk(STREAM_CHUNK);
    // A negative count marks the end of the stream; a count of 0 just reads again. The stream is
    // left open for the caller.
    for (jint count = stream.read(chunk, 0, STREAM_CHUNK); count >= 0;
         count = stream.read(chunk, 0, STREAM_CHUNK)) {
        // The chunk is reused, so only its first count bytes belong to this read. A 5000-byte
        // stream might arrive as 4096 and then 904 bytes.
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + count);
    }
    return Array<jbyte>(bytes);
}

} // namespace

// ---- Creation -------------------------------------------------------------------------------

std::shared_ptr<Image> Image::createImage(jint width, jint height) {
    return createMutable(width, height, 0xFFFFFF);
}

std::shared_ptr<Image> Image::createImage(jint width, jint height, jint argb) {
    return createMutable(width, height, argb);
}

std::shared_ptr<Image> Image::createMutable(jint width, jint height, jint argb) {
    kxemu::Log::println("createImage(" + sizeText(width, height) + ")");
    auto image = std::make_shared<Image>();
    // Has to come first: it checks the size and creates the Graphics that the next two lines paint
    // the background with.
    image->emuSetUpRaster(width, height);
    image->m_graphics->setColor(argb);
    image->m_graphics->fillRect(0, 0, width, height);
    // createRGBImage also sets up a raster and a Graphics but does not set this flag.
    image->m_isMutable = true;
    return image;
}

void Image::emuSetUpRaster(jint width, jint height) {
    requireRasterSize(width, height);
    // The image owns the raster and the Graphics gets a plain pointer to it, so the two must be
    // replaced together, raster first.
    m_buffImage = std::make_unique<Surface>(width, height);
    m_graphics = std::make_shared<Graphics>(m_buffImage.get());
}

std::shared_ptr<Image> Image::createImage(const String& name) {
    kxemu::Log::println("Image.createImage(" + name + ")");
    if (name.isNull()) {
        throw java::lang::NullPointerException("image name is null");
    }
    // Removes a single leading slash, so "/a/b.png" is looked up as "a/b.png".
    const String path = name.startsWith("/") ? name.substring(1) : name;
    const Array<jbyte> bytes = kxemu::ResourceAccess::loadResource(path);
    std::shared_ptr<Image> image = fromBytes(bytes, 0, bytes.length());
    if (!image) {
        kxemu::Log::println("--- Image is null!!!");
        throw java::io::IOException("Cannot decode the picture " + name);
    }
    return image;
}

std::shared_ptr<Image> Image::createImage(const Array<jbyte>& data, jint offset, jint length) {
    kxemu::Log::println("Image.createImage(byte[], offset, length)");
    // Must precede fromBytes, which forms pointers from offset and length without checking them.
    requireRange(data, offset, length);
    std::shared_ptr<Image> image = fromBytes(data, offset, length);
    if (!image) {
        kxemu::Log::println("--- Image is null!!!");
        throw java::lang::IllegalArgumentException("Cannot decode " + String::valueOf(length) +
                                                   " bytes of picture data");
    }
    return image;
}

std::shared_ptr<Image> Image::createImage(const std::shared_ptr<java::io::InputStream>& stream) {
    kxemu::Log::println("Image.createImage(InputStream inputstream)");
    if (!stream) {
        throw java::lang::NullPointerException("image stream is null");
    }
    // The whole rest of the stream: a stream that reports fewer bytes available than it
    // holds still gives its complete picture.
    const Array<jbyte> bytes = readToEnd(*stream);
    // An empty stream is not a special case: it gives an array of length 0, which goes to the
    // decoder like any other data.
    std::shared_ptr<Image> image = fromBytes(bytes, 0, bytes.length());
    if (!image) {
        throw java::io::IOException("Cannot decode " + String::valueOf(bytes.length()) +
                                    " bytes of picture data from the stream");
    }
    return image;
}

std::shared_ptr<Image> Image::createImage(const std::shared_ptr<Image>& source) {
    kxemu::Log::println("Image.createImage(Image)");
    if (!source) {
        throw java::lang::NullPointerException("source image is null");
    }
    const jint width = source->getWidth();
    const jint height = source->getHeight();
    // The product is formed in 64 bits and capped before narrowing to an array length. A source
    // with no pixels gives an empty array; getRGB then returns at once and createRGBImage throws
    // for the size.
    Array<jint> pixels(
        static_cast<jint>(std::min<jlong>(static_cast<jlong>(width) * height, MAX_PIXELS)));
    source->getRGB(pixels, 0, width, 0, 0, width, height);
    // Alpha is kept so that transparent parts stay transparent. The pixels are copied, so later
    // drawing on the source does not show in the new image.
    return createRGBImage(pixels, width, height, true);
}

#ifndef KX_COMPLETE_MIDP
std::shared_ptr<Image> Image::createImage(const std::shared_ptr<Image>&, jint, jint, jint, jint,
                                          jint) {
    kxemu::Log::println("Image.createImage(Image,i,i,i,i,i) TBD!!!");
    kxemu::Log::println("--- Image is null!!!");
    return nullptr;
}
#endif

std::shared_ptr<Image> Image::createRGBImage(const Array<jint>& rgb, jint width, jint height,
                                             bool processAlpha) {
    kxemu::Log::println("Image.createRGBImage(" + sizeText(width, height) + ")");
    if (rgb.isNull()) {
        throw java::lang::NullPointerException("rgb array is null");
    }
    requireRasterSize(width, height);
    // The size check has made both sides positive and bounded the product, so the casts are exact.
    // Surplus values are ignored: a 4 x 4 image takes the first 16 of 20.
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (count > static_cast<std::size_t>(rgb.length())) {
        throw java::lang::ArrayIndexOutOfBoundsException(
            sizeText(width, height) + " pixels need more than the " +
            String::valueOf(rgb.length()) + " values given");
    }
    auto image = std::make_shared<Image>();
    image->emuSetUpRaster(width, height);
    const auto* source = reinterpret_cast<const std::uint32_t*>(rgb.data());
    std::uint32_t* target = image->m_buffImage->pixels();
    if (processAlpha) {
        // Copied unchanged, so a fully transparent 0x00123456 keeps its colour bits and getRGB
        // returns them, unlike for a picture made by fromBytes.
        std::copy_n(source, count, target);
    } else {
        // Without alpha processing every pixel is made opaque: 0x00123456 is stored as 0xFF123456.
        std::transform(source, source + count, target,
                       [](std::uint32_t p) { return p | 0xFF000000u; });
    }
    return image;
}

std::shared_ptr<Image> Image::createImage(std::shared_ptr<Surface> picture) {
    kxemu::Log::println("Image.createImage(byte[], offset, length)");
    auto image = std::make_shared<Image>();
    // A null picture gives an image with neither raster nor decoded picture instead of an
    // exception; getRGB treats it as 0 x 0.
    if (!picture) {
        return image;
    }
    image->m_buffImage = std::make_unique<Surface>(picture->width(), picture->height());
    const std::size_t count =
        static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height());
    // Transparent pixels are cleared here, once, because getRGB returns raster pixels as they are.
    // No Graphics is made for this raster.
    std::transform(picture->pixels(), picture->pixels() + count, image->m_buffImage->pixels(),
                   drawnOnTransparent);
    // Moved last, since the size and pixels above are still read through picture. The image then
    // holds the original surface beside its flattened copy.
    image->m_image = std::move(picture);
    return image;
}

std::shared_ptr<Image> Image::internalCreateImage(const Array<jbyte>& data, jint offset,
                                                  jint length) {
    // A bad range or null data still throws here, but undecodable data comes back as null, where
    // the public overload throws.
    requireRange(data, offset, length);
    return fromBytes(data, offset, length);
}

std::shared_ptr<Image> Image::fromBytes(const Array<jbyte>& data, jint offset, jint length) {
    // A copy: the caller may change its array afterwards.
    const Array<jbyte> copy(data.data() + offset, data.data() + offset + length);
    std::shared_ptr<Surface> picture = kxemu::decodePicture(copy);
    if (!hasPixels(picture)) {
        return nullptr;
    }
    // Only the decoded surface is stored, with no raster and no Graphics, so getRGB does the
    // flattening on each read.
    auto image = std::make_shared<Image>();
    image->m_image = std::move(picture);
    return image;
}

std::shared_ptr<Surface> Image::emuLoadImage(const Array<jbyte>& data, const Array<jint>& from,
                                             const Array<jint>& to) {
    // The null and decoding failures are thrown inside the try on purpose of one exit: each
    // java::lang::Throwable raised here is printed, logged and turned into a null result.
    try {
        if (data.isNull()) {
            throw java::lang::NullPointerException("picture data is null");
        }
        const java::lang::Array<jbyte> recoloured =
            kxemu::ResourceAccess::changePal(data, from, to);
        std::shared_ptr<Surface> picture =
            emuDecode(reinterpret_cast<const std::uint8_t*>(recoloured.data()),
                      static_cast<std::size_t>(recoloured.length()));
        if (!picture) {
            throw java::io::IOException("Cannot decode " +
                                        java::lang::String::valueOf(recoloured.length()) +
                                        " bytes of picture data");
        }
        return picture;
    } catch (const java::lang::Throwable& error) {
        error.printStackTrace();
        kxemu::Log::printLine("Error leyendo data Imagen");
        return nullptr;
    }
}

std::shared_ptr<Surface> Image::emuDecode(const std::uint8_t* bytes, std::size_t size) {
    // An Array's length is a jint, so a larger size could not be represented. The test comes
    // before any pointer is formed from bytes and size.
    if (!bytes || size > static_cast<std::size_t>(0x7FFFFFFF)) {
        return nullptr;
    }
    const auto* first = reinterpret_cast<const jbyte*>(bytes);
    std::shared_ptr<Surface> picture = kxemu::decodePicture(Array<jbyte>(first, first + size));
    return hasPixels(picture) ? picture : nullptr;
}

// ---- Queries --------------------------------------------------------------------------------

jint Image::getWidth() const {
    const Surface* pixels = emuPixels();
    return pixels ? pixels->width() : 0;
}

jint Image::getHeight() const {
    const Surface* pixels = emuPixels();
    return pixels ? pixels->height() : 0;
}

std::shared_ptr<Graphics> Image::getGraphics() {
    if (m_graphics && m_buffImage && kxemu::MidpConfig::KXCompleteMidp) {
        // The state it reports is the state it draws with: black, whole picture, untranslated.
        *m_graphics = Graphics(m_buffImage.get());
        return m_graphics;
    }
    if (m_graphics && m_buffImage) {
        // Just the renderer is new here; the recorded colour, clip, translation and font stay as
        // they were and are not replayed to it.
        m_graphics->setGraphics(
            std::make_shared<kxemu::render2d::SoftwareRenderer2D>(m_buffImage.get()));
        return m_graphics;
    }
    return kxemu::EmulatorState::doubleBufferGfx.get();
}

void Image::getRGB(const Array<jint>& rgb, jint offset, jint scanlength, jint x, jint y, jint width,
                   jint height) const {
    kxemu::Log::println("Image.getRGB");
    if (rgb.isNull()) {
        throw java::lang::NullPointerException("rgb array is null");
    }
    const Surface* source = m_buffImage ? m_buffImage.get() : m_image.get();
    const jint pictureWidth = source ? source->width() : 0;
    const jint pictureHeight = source ? source->height() : 0;
    // An empty area returns ahead of the bounds checks, so it is accepted for any position, even
    // on an image without a picture.
    if (width <= 0 || height <= 0) {
        return;
    }
    // Sums are 64-bit so that x + width cannot wrap. A missing picture counts as 0 x 0 and fails
    // here, so source is not null in the copy loop.
    if (x < 0 || y < 0 || static_cast<jlong>(x) + width > pictureWidth ||
        static_cast<jlong>(y) + height > pictureHeight) {
        throw java::lang::IllegalArgumentException(
            "getRGB area (" + String::valueOf(x) + ", " + String::valueOf(y) + ", " +
            sizeText(width, height) + ") outside the " + sizeText(pictureWidth, pictureHeight) +
            " picture");
    }
    // The sign is dropped because a negative scanlength is allowed and stores rows backwards. At
    // least width elements between row starts keeps rows from overwriting each other.
    if (std::abs(static_cast<jlong>(scanlength)) < width) {
        throw java::lang::IllegalArgumentException("scanlength " + String::valueOf(scanlength) +
                                                   " is shorter than the width " +
                                                   String::valueOf(width));
    }
    // The first and last rows hold the extreme indexes whichever way the rows run. Offset 20,
    // scanlength -10, width 10 and height 3 put the last row at 0, giving indexes 0 to 29 and
    // needing 30 elements.
    const jlong lastRowStart = offset + static_cast<jlong>(height - 1) * scanlength;
    const jlong lowest = std::min<jlong>(offset, lastRowStart);
    const jlong highest = std::max<jlong>(offset, lastRowStart) + width - 1;
    if (lowest < 0 || highest >= rgb.length()) {
        throw java::lang::ArrayIndexOutOfBoundsException(
            "getRGB needs indexes " + String::valueOf(lowest) + ".." + String::valueOf(highest) +
            " of an array of length " + String::valueOf(rgb.length()));
    }
    // Decoded pictures are read as if drawn onto a transparent raster first; rasters as they are.
    const bool flatten = !m_buffImage;
    for (jint j = 0; j < height; ++j) {
        const std::uint32_t* from = source->row(y + j) + x;
        // The const on rgb covers the handle, not its elements, which are written here. When
        // scanlength exceeds width, the elements between rows keep their values.
        auto* to = reinterpret_cast<std::uint32_t*>(rgb.data()) + offset +
                   static_cast<jlong>(j) * scanlength;
        if (flatten) {
            std::transform(from, from + width, to, drawnOnTransparent);
        } else {
            std::copy_n(from, width, to);
        }
    }
}

} // namespace javax::microedition::lcdui
