// Readers of the appearance records: Appearance and its components (CompositingMode, Fog,
// Material, PolygonMode, Texture2D), Image2D and Background.
#include "m3g/loader/private/RecordReader.h"

#include "core/Log.h"
#include "java/io/IOException.h"
#include "m3g/Appearance.h"
#include "m3g/Background.h"
#include "m3g/CompositingMode.h"
#include "m3g/Fog.h"
#include "m3g/Image2D.h"
#include "m3g/Material.h"
#include "m3g/PolygonMode.h"
#include "m3g/Texture2D.h"

namespace javax::microedition::m3g::loader {

using java::lang::Array;

namespace {

// Mutable images carry no pixels in the file, so their size is the one thing a hostile file
// could inflate without supplying the data: 4096 x 4096 is far beyond any handset's screen.
constexpr std::int64_t MAX_MUTABLE_PIXELS = 4096 * 4096;

} // namespace

// Builds the objects that decide how surfaces, images and the backdrop look. All but images and
// textures are created empty and set field by field, so there the order of the statements is the
// layout of the record and must not change. An image needs its format, size and pixels at
// construction and a texture needs its image, so these two read everything into locals first and
// apply the shared parts at the end. References with index 0 come back as null and are passed on
// to the setters.
std::shared_ptr<Object3D> RecordReader::readAppearance() {
    auto appearance = std::make_shared<Appearance>();
    readObject3DPart(appearance.get());
    appearance->setLayer(m_in.readByte());
    appearance->setCompositingMode(readReference<CompositingMode>());
    appearance->setFog(readReference<Fog>());
    appearance->setPolygonMode(readReference<PolygonMode>());
    appearance->setMaterial(readReference<Material>());
    const jint textureCount = m_in.readCount(4);
    // A texture's place in the list is its unit, so an empty unit before a used one still takes up
    // a reference.
    for (jint unit = 0; unit < textureCount; ++unit) {
        appearance->setTexture(unit, readReference<Texture2D>());
    }
    return appearance;
}

std::shared_ptr<Object3D> RecordReader::readBackground() {
    auto background = std::make_shared<Background>();
    readObject3DPart(background.get());
    background->setColor(m_in.readRGBA());
    // The image is kept in a local because the crop further down depends on whether there is one.
    const auto image = readReference<Image2D>();
    background->setImage(image);
    // Both modes go to one setter, so they are read in separate statements to keep X before Y.
    const jint modeX = m_in.readByte();
    const jint modeY = m_in.readByte();
    background->setImageMode(modeX, modeY);
    // The four crop values are in the record with or without an image, so they are read in both
    // cases; skipping them would make the two flags below read crop bytes.
    std::array<jint, 4> crop{};
    for (jint& value : crop) {
        value = m_in.readInt32();
    }
    if (image) {
        kxemu::Log::printLine("BACKGROUND FIXME CHECKME!");
        background->setCrop(crop[0], crop[1], crop[2], crop[3]);
    }
    background->setDepthClearEnable(m_in.readBoolean());
    background->setColorClearEnable(m_in.readBoolean());
    return background;
}

std::shared_ptr<Object3D> RecordReader::readCompositingMode() {
    auto mode = std::make_shared<CompositingMode>();
    readObject3DPart(mode.get());
    // Four flags of one byte each follow one another: depth test, depth write, colour write, alpha
    // write. A swap would still parse and only show up in the drawing.
    mode->setDepthTestEnable(m_in.readBoolean());
    mode->setDepthWriteEnable(m_in.readBoolean());
    mode->setColorWriteEnable(m_in.readBoolean());
    mode->setAlphaWriteEnable(m_in.readBoolean());
    mode->setBlending(m_in.readByte());
    // setAlphaThreshold checks the range 0..1, which only a missing byte (-1) leaves.
    mode->setAlphaThreshold(static_cast<jfloat>(m_in.readByte()) / 255.0f);
    // The factor is read in its own statement so that it comes before the units, whatever order
    // the arguments are evaluated in.
    const jfloat factor = m_in.readFloat32();
    mode->setDepthOffset(factor, m_in.readFloat32());
    return mode;
}

std::shared_ptr<Object3D> RecordReader::readFog() {
    auto fog = std::make_shared<Fog>();
    readObject3DPart(fog.get());
    fog->setColor(m_in.readRGB());
    const jint mode = m_in.readByte();
    fog->setMode(mode);
    // The mode decides how much of the record is left: one float for exponential fog, two for
    // every other value. The distances need a fixed order too, so the near one is read ahead of
    // the call.
    if (mode == Fog::EXPONENTIAL) {
        fog->setDensity(m_in.readFloat32());
    } else {
        const jfloat nearDistance = m_in.readFloat32();
        fog->setLinear(nearDistance, m_in.readFloat32());
    }
    return fog;
}

std::shared_ptr<Object3D> RecordReader::readMaterial() {
    auto material = std::make_shared<Material>();
    readObject3DPart(material.get());
    // Only the diffuse colour carries alpha and is read as RGBA. Using readRGB for it, or readRGBA
    // for another, would shift every field after it.
    material->setColor(Material::AMBIENT, m_in.readRGB());
    material->setColor(Material::DIFFUSE, m_in.readRGBA());
    material->setColor(Material::EMISSIVE, m_in.readRGB());
    material->setColor(Material::SPECULAR, m_in.readRGB());
    material->setShininess(m_in.readFloat32());
    material->setVertexColorTrackingEnable(m_in.readBoolean());
    return material;
}

std::shared_ptr<Object3D> RecordReader::readPolygonMode() {
    auto mode = std::make_shared<PolygonMode>();
    readObject3DPart(mode.get());
    // Three mode bytes come first, then three flags. The setters receive the bytes as read, with
    // no mapping in between.
    mode->setCulling(m_in.readByte());
    mode->setShading(m_in.readByte());
    mode->setWinding(m_in.readByte());
    mode->setTwoSidedLightingEnable(m_in.readBoolean());
    mode->setLocalCameraLightingEnable(m_in.readBoolean());
    mode->setPerspectiveCorrectionEnable(m_in.readBoolean());
    return mode;
}

// The mutable flag splits the record: a mutable image has just a format and a size, an immutable
// one goes on with a palette and its pixels. The shared part is held back because neither
// constructor can run before the size is known.
std::shared_ptr<Object3D> RecordReader::readImage2D() {
    const Object3DPart shared = readObject3DPart(nullptr);
    const jint format = m_in.readByte();
    const bool isMutable = m_in.readBoolean();
    const auto width = static_cast<jint>(m_in.readUInt32());
    const auto height = static_cast<jint>(m_in.readUInt32());
    std::shared_ptr<Image2D> image;
    if (isMutable) {
        // The product is taken in 64 bits, as 65536 x 65536 would overflow a jint. The limit is
        // 16777216 pixels: 4096 x 4096 passes and 4096 x 4097 throws. A size from 2^31 up has
        // become negative, skips this test and reaches the constructor as it is.
        if (width > 0 && height > 0 && std::int64_t{width} * height > MAX_MUTABLE_PIXELS) {
            throw java::io::IOException(m_in.inFile("Image too large"));
        }
        image = std::make_shared<Image2D>(format, width, height);
    } else {
        // The palette precedes the pixels in the file, although the constructor takes them the
        // other way round. An empty palette selects the constructor without one.
        const Array<jbyte> palette = m_in.readBytes();
        const Array<jbyte> pixels = m_in.readBytes();
        image = palette.length() > 0
                    ? std::make_shared<Image2D>(format, width, height, pixels, palette)
                    : std::make_shared<Image2D>(format, width, height, pixels);
    }
    applyObject3DPart(shared, *image);
    return image;
}

std::shared_ptr<Object3D> RecordReader::readTexture2D() {
    const Object3DPart shared = readObject3DPart(nullptr);
    // A texture is transformable but not a node, so it has these two shared parts and no node
    // part.
    const TransformablePart placement = readTransformablePart(nullptr);
    const auto image = readReference<Image2D>();
    const jint blendColor = m_in.readRGB();
    const jint blending = m_in.readByte();
    const jint wrapS = m_in.readByte();
    const jint wrapT = m_in.readByte();
    const jint levelFilter = m_in.readByte();
    const jint imageFilter = m_in.readByte();
    // The texture is made after the last read, so a record that fails part way leaves no half-set
    // texture behind.
    auto texture = std::make_shared<Texture2D>(image);
    texture->setBlendColor(blendColor);
    texture->setBlending(blending);
    texture->setWrapping(wrapS, wrapT);
    texture->setFiltering(levelFilter, imageFilter);
    applyObject3DPart(shared, *texture);
    applyTransformablePart(placement, *texture);
    return texture;
}

} // namespace javax::microedition::m3g::loader
