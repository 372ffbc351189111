// The records of the objects that are not nodes, and the dispatch from an object's class to
// its record writer.
#include "RecordWriter.h"

#include "m3g/Defs.h"
#include "m3g/Quat4f.h"
#include "m3g/m3g.h"

#include <algorithm>

#include <cmath>

namespace kxemu::m3gwrite {

using java::lang::Array;
using java::lang::IllegalArgumentException;
using java::lang::String;

namespace {

// A value in 0..1 as the byte n / 255 that the loader turns back into it.
int unitByte(float value) {
    // Clamping first keeps a stray 1.2 at 255 rather than past the byte range. Rounding to the
    // nearest step, not truncating, lets a value that came from n / 255 return to the same n
    // despite float error; 0.5 gives 127.5 and is written as 128.
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The record type of `object` when it is of class T.
template <class T, class Object> const T* as(const Object& object) {
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, which lets
    // callers test one class after another. It also matches classes derived from T.
    return dynamic_cast<const T*>(&object);
}

} // namespace

// Builds one record in the shared m_out. Starting with a fresh FieldWriter matters because an
// earlier call may have thrown halfway and left fields behind. The part common to all objects goes
// first, then writeFields adds the class's own fields and reports the type number, which is
// returned beside the data and not written into it. The data may only be taken once both parts are
// in.
Record RecordWriter::write(const m3g::Object3D& object) {
    m_out = FieldWriter();
    object3DPart(object);
    const ObjectType type = writeFields(object);
    return {type, m_out.take()};
}

// Tries the classes in turn; the first match writes its fields and names the record type. Nodes
// are sent on to writeNodeFields, which has its own dispatch because they share further parts. A
// new object class needs a branch here, a writer and an ObjectType value, or it ends at the throw
// below.
ObjectType RecordWriter::writeFields(const m3g::Object3D& object) {
    if (const auto* node = as<m3g::Node>(object)) {
        return writeNodeFields(*node);
    }
    if (const auto* controller = as<m3g::AnimationController>(object)) {
        animationController(*controller);
        return ObjectType::AnimationController;
    }
    if (const auto* track = as<m3g::AnimationTrack>(object)) {
        animationTrack(*track);
        return ObjectType::AnimationTrack;
    }
    if (const auto* appearanceObject = as<m3g::Appearance>(object)) {
        appearance(*appearanceObject);
        return ObjectType::Appearance;
    }
    if (const auto* backgroundObject = as<m3g::Background>(object)) {
        background(*backgroundObject);
        return ObjectType::Background;
    }
    if (const auto* compositing = as<m3g::CompositingMode>(object)) {
        compositingMode(*compositing);
        return ObjectType::CompositingMode;
    }
    if (const auto* fogObject = as<m3g::Fog>(object)) {
        fog(*fogObject);
        return ObjectType::Fog;
    }
    if (const auto* polygon = as<m3g::PolygonMode>(object)) {
        polygonMode(*polygon);
        return ObjectType::PolygonMode;
    }
    if (const auto* image = as<m3g::Image2D>(object)) {
        image2D(*image);
        return ObjectType::Image2D;
    }
    if (const auto* strips = as<m3g::TriangleStripArray>(object)) {
        triangleStripArray(*strips);
        return ObjectType::TriangleStripArray;
    }
    if (const auto* materialObject = as<m3g::Material>(object)) {
        material(*materialObject);
        return ObjectType::Material;
    }
    if (const auto* texture = as<m3g::Texture2D>(object)) {
        texture2D(*texture);
        return ObjectType::Texture2D;
    }
    if (const auto* sequence = as<m3g::KeyframeSequence>(object)) {
        keyframeSequence(*sequence);
        return ObjectType::KeyframeSequence;
    }
    if (const auto* array = as<m3g::VertexArray>(object)) {
        vertexArray(*array);
        return ObjectType::VertexArray;
    }
    if (const auto* buffer = as<m3g::VertexBuffer>(object)) {
        vertexBuffer(*buffer);
        return ObjectType::VertexBuffer;
    }
    // Since object is a polymorphic reference, typeid names its actual class, not Object3D. The
    // text of name() depends on the compiler, so it is fit for a message but not for comparing.
    throw IllegalArgumentException(String("a scene file has no record for objects of class ") +
                                   typeid(object).name());
}

// Writes the start that every record shares: user ID, animation tracks, user parameters. An object
// with user ID 7, two tracks and no parameters gives 7, 2, the two track indices and 0. Tracks are
// written as references only; their contents belong to their own records.
void RecordWriter::object3DPart(const m3g::Object3D& object) {
    m_out.int32(object.getUserID());
    const jint trackCount = object.getAnimationTrackCount();
    m_out.uint32(static_cast<std::uint32_t>(trackCount));
    for (jint i = 0; i < trackCount; ++i) {
        index(object.getAnimationTrack(i).get());
    }
    // The table is keyed by object address, so parameters are found only for the very instance
    // they were registered for. An object without an entry still gets a count of 0, because the
    // field has to be present for the following ones to be read at the right place.
    const auto found = m_parameters.find(&object);
    if (found == m_parameters.end()) {
        m_out.uint32(0);
        return;
    }
    m_out.uint32(static_cast<std::uint32_t>(found->second.size()));
    for (const auto& [id, value] : found->second) {
        m_out.int32(id);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.data());
        // A null value is passed on with length 0, just like an empty array, so the two cannot be
        // told apart in the record. The conditional also avoids asking a null array for its
        // length.
        m_out.counted({bytes, value.isNull() ? 0u : static_cast<std::size_t>(value.length())});
    }
}

// Writes two optional blocks, each behind its own boolean: the separate translation, scale and
// orientation, and the general matrix. They are independent, so a record may hold both, either or
// neither. Nodes and textures both use this part.
void RecordWriter::transformablePart(const m3g::Transformable& object) {
    Array<jfloat> translation(3);
    Array<jfloat> scale(3);
    object.getTranslation(translation);
    object.getScale(scale);
    const m3g::Quat4f& rotation = object.getOrientation();
    // The block is left out only when it would change nothing: translation 0, scale 1 and a
    // quaternion whose x, y and z are 0, which means no rotation, so w need not be tested. The
    // comparisons are exact, so even a tiny offset is kept. Moving an object by 2 along x writes
    // all ten floats, not just the translation.
    const bool hasComponents = translation[0] != 0 || translation[1] != 0 || translation[2] != 0 ||
                               scale[0] != 1 || scale[1] != 1 || scale[2] != 1 || rotation.x != 0 ||
                               rotation.y != 0 || rotation.z != 0;
    m_out.boolean(hasComponents);
    if (hasComponents) {
        Array<jfloat> angleAxis(4);
        // The quaternion serves only for the test above; the record takes the orientation as the
        // four values that this array overload fills in.
        object.getOrientation(angleAxis);
        m_out.floats({translation.data(), 3});
        m_out.floats({scale.data(), 3});
        m_out.floats({angleAxis.data(), 4});
    }
    m_out.boolean(object.hasGeneralTransform());
    if (object.hasGeneralTransform()) {
        auto matrix = std::make_shared<m3g::Transform>();
        object.getTransform(matrix);
        m_out.matrix(*matrix);
    }
}

void RecordWriter::animationController(const m3g::AnimationController& controller) {
    m_out.float32(controller.getSpeed());
    m_out.float32(controller.getWeight());
    m_out.int32(controller.getActiveIntervalStart());
    m_out.int32(controller.getActiveIntervalEnd());
    m_out.float32(controller.getReferenceSequenceTime());
    m_out.int32(controller.getReferenceWorldTime());
}

void RecordWriter::animationTrack(const m3g::AnimationTrack& track) {
    // Both links go out as index values, so a track without a controller is written with 0 in that
    // place.
    index(track.getKeyframeSequence().get());
    index(track.getController().get());
    m_out.uint32(static_cast<std::uint32_t>(track.getTargetProperty()));
}

void RecordWriter::appearance(const m3g::Appearance& appearance) {
    // The layer is stored in a single byte, where -1 would have the same bits as 255, so a
    // negative layer is refused instead of coming back as a different one.
    if (appearance.getLayer() < 0) {
        throw IllegalArgumentException("a scene file cannot hold the negative appearance layer " +
                                       String::valueOf(appearance.getLayer()));
    }
    m_out.byte(appearance.getLayer());
    index(appearance.getCompositingMode().get());
    index(appearance.getFog().get());
    index(appearance.getPolygonMode().get());
    index(appearance.getMaterial().get());
    // Drops empty units from the end only, because a texture's place in the list is its unit
    // number. With a texture in unit 1 alone, the count is 2 and unit 0 is written as index 0;
    // with no textures the count is 0.
    jint units = m3g::Defs::NUM_TEXTURE_UNITS;
    while (units > 0 && !appearance.getTexture(units - 1)) {
        --units;
    }
    m_out.uint32(static_cast<std::uint32_t>(units));
    for (jint unit = 0; unit < units; ++unit) {
        index(appearance.getTexture(unit).get());
    }
}

void RecordWriter::background(const m3g::Background& background) {
    m_out.rgba(background.getColor());
    index(background.getImage().get());
    m_out.byte(background.getImageModeX());
    m_out.byte(background.getImageModeY());
    m_out.int32(background.getCropX());
    m_out.int32(background.getCropY());
    m_out.int32(background.getCropWidth());
    m_out.int32(background.getCropHeight());
    m_out.boolean(background.isDepthClearEnabled());
    m_out.boolean(background.isColorClearEnabled());
}

void RecordWriter::compositingMode(const m3g::CompositingMode& mode) {
    m_out.boolean(mode.isDepthTestEnabled());
    m_out.boolean(mode.isDepthWriteEnabled());
    m_out.boolean(mode.isColorWriteEnabled());
    m_out.boolean(mode.isAlphaWriteEnabled());
    m_out.byte(mode.getBlending());
    // The threshold is held in steps of 1/255, so it may come back slightly changed: 0.25 gives
    // 63.75, is written as 64 and reads as about 0.251. The depth offsets below keep their full
    // float value.
    m_out.byte(unitByte(mode.getAlphaThreshold()));
    m_out.float32(mode.getDepthOffsetFactor());
    m_out.float32(mode.getDepthOffsetUnits());
}

void RecordWriter::fog(const m3g::Fog& fog) {
    m_out.rgb(fog.getColor());
    m_out.byte(fog.getMode());
    // The mode byte just written tells the reader which form follows: one float for exponential
    // fog, two for the other case. The test here must therefore agree with the reader's, or all
    // later fields would shift by four bytes.
    if (fog.getMode() == m3g::Fog::EXPONENTIAL) {
        m_out.float32(fog.getDensity());
    } else {
        m_out.float32(fog.getNearDistance());
        m_out.float32(fog.getFarDistance());
    }
}

void RecordWriter::polygonMode(const m3g::PolygonMode& mode) {
    m_out.byte(mode.getCulling());
    m_out.byte(mode.getShading());
    m_out.byte(mode.getWinding());
    m_out.boolean(mode.isTwoSidedLightingEnabled());
    m_out.boolean(mode.isLocalCameraLightingEnabled());
    m_out.boolean(mode.isPerspectiveCorrectionEnabled());
}

void RecordWriter::image2D(const m3g::Image2D& image) {
    // A mutable image is written as its size only: the format keeps no pixels for it.
    m_out.byte(image.getFormat());
    // This flag must come before the size and pixel fields, since it decides whether the palette
    // and pixels follow at all.
    m_out.boolean(image.isMutable());
    m_out.uint32(static_cast<std::uint32_t>(image.getWidth()));
    m_out.uint32(static_cast<std::uint32_t>(image.getHeight()));
    if (!image.isMutable()) {
        // For an immutable image both blocks are written whatever its format, palette first. The
        // pixels are passed on as the image stores them, with no conversion here.
        m_out.counted(image.getPalette());
        m_out.counted(image.getStoredPixels());
    }
}

// The first byte tells how the indices are stored: 129 or 130 for an explicit list in one or two
// bytes each, and 1, 2 or 0 for a single first index in one, two or four bytes. The strip lengths
// follow in both forms.
void RecordWriter::triangleStripArray(const m3g::TriangleStripArray& strips) {
    if (strips.hasExplicitIndices()) {
        const auto& indices = strips.getExplicitIndices();
        // One width serves the whole list, so a single large index widens all of them. Indices 0,
        // 1, 255 take three bytes under code 129; with 256 in place of 255 they take six under
        // code 130. An empty list counts as fitting and writes 129 with a count of 0.
        const bool fitsBytes =
            std::all_of(indices.begin(), indices.end(), [](std::uint16_t i) { return i < 256; });
        m_out.byte(fitsBytes ? 129 : 130);
        m_out.uint32(static_cast<std::uint32_t>(indices.size()));
        for (std::uint16_t i : indices) {
            fitsBytes ? m_out.byte(i) : m_out.uint16(i);
        }
    } else {
        const jint first = strips.getFirstIndex();
        // Without explicit indices only the starting vertex is stored, in the smallest width that
        // holds it: 255 takes one byte, 256 takes two and 65536 takes four. The tests must run
        // from small to large for that.
        if (first < 256) {
            m_out.byte(1);
            m_out.byte(first);
        } else if (first < 65536) {
            m_out.byte(2);
            m_out.uint16(first);
        } else {
            m_out.byte(0);
            m_out.uint32(static_cast<std::uint32_t>(first));
        }
    }
    const auto& lengths = strips.getStripLengths();
    m_out.uint32(static_cast<std::uint32_t>(lengths.size()));
    for (std::uint16_t length : lengths) {
        m_out.uint32(length);
    }
}

void RecordWriter::material(const m3g::Material& material) {
    m_out.rgb(material.getColor(m3g::Material::AMBIENT));
    // The diffuse colour is the only one written with its alpha; the other three go out as plain
    // RGB.
    m_out.rgba(material.getColor(m3g::Material::DIFFUSE));
    m_out.rgb(material.getColor(m3g::Material::EMISSIVE));
    m_out.rgb(material.getColor(m3g::Material::SPECULAR));
    m_out.float32(material.getShininess());
    m_out.boolean(material.isVertexColorTrackingEnabled());
}

void RecordWriter::texture2D(const m3g::Texture2D& texture) {
    // The texture's own transform comes ahead of its fields, in the same layout that nodes use.
    transformablePart(texture);
    index(texture.getImage().get());
    m_out.rgb(texture.getBlendColor());
    m_out.byte(texture.getBlending());
    m_out.byte(texture.getWrappingS());
    m_out.byte(texture.getWrappingT());
    m_out.byte(texture.getLevelFilter());
    m_out.byte(texture.getImageFilter());
}

void RecordWriter::keyframeSequence(const m3g::KeyframeSequence& sequence) {
    if (sequence.getDuration() <= 0) {
        // The loader rejects it: a file that cannot be loaded is not written.
        throw IllegalArgumentException("a keyframe sequence needs a positive duration");
    }
    m_out.byte(sequence.getInterpolationType());
    m_out.byte(sequence.getRepeatMode());
    m_out.byte(0); // keyframe values as floats
    m_out.uint32(static_cast<std::uint32_t>(sequence.getDuration()));
    m_out.uint32(static_cast<std::uint32_t>(sequence.getValidRangeFirst()));
    m_out.uint32(static_cast<std::uint32_t>(sequence.getValidRangeLast()));
    // Both counts precede the values because the loop writes no sizes of its own. Each keyframe is
    // a time followed by its components, so 3 keyframes of 4 components take 3 * (4 + 16) = 60
    // bytes.
    m_out.uint32(static_cast<std::uint32_t>(sequence.getNumComponents()));
    m_out.uint32(static_cast<std::uint32_t>(sequence.getNumKeyframes()));
    for (jint i = 0; i < sequence.getNumKeyframes(); ++i) {
        m_out.int32(sequence.getKeyframeTime(i));
        m_out.floats(sequence.getKeyframeValue(i));
    }
}

void RecordWriter::vertexArray(const m3g::VertexArray& array) {
    // The component type doubles as the size in bytes: 1 selects the byte values and anything else
    // the short values.
    const jint componentSize = array.getComponentType();
    m_out.byte(componentSize);
    m_out.byte(array.getComponentCount());
    m_out.byte(0); // plain values, not deltas
    m_out.uint16(array.getVertexCount());
    // This counts single components, not vertices, so one flat loop covers the array in stored
    // order. Signed values keep their bits, for example -1 as 255 in a byte or 65535 in a short.
    const jint count = array.length();
    if (componentSize == 1) {
        const jbyte* values = array.getByteValues().data();
        for (jint i = 0; i < count; ++i) {
            m_out.byte(values[i]);
        }
    } else {
        const jshort* values = array.getShortValues().data();
        for (jint i = 0; i < count; ++i) {
            m_out.uint16(values[i]);
        }
    }
}

void RecordWriter::vertexBuffer(const m3g::VertexBuffer& buffer) {
    m_out.rgba(buffer.getDefaultColor());
    Array<jfloat> scaleBias(4);
    const auto positions = buffer.getPositions(scaleBias);
    index(positions.get());
    // The getter puts the scale in element 0 and the bias in 1 to 3, but the record wants the bias
    // first. An array of {0.5, 1, 2, 3} is written as 1, 2, 3, 0.5.
    m_out.floats({scaleBias.data() + 1, 3});
    m_out.float32(scaleBias[0]);
    index(buffer.getNormals().get());
    index(buffer.getColors().get());
    jint units = m3g::Defs::NUM_TEXTURE_UNITS;
    // Finds the last unit in use, as for an appearance's textures; gaps below it are kept as index
    // 0. Passing nullptr asks for the array alone, without its scale and bias.
    while (units > 0 && !buffer.getTexCoords(units - 1, nullptr)) {
        --units;
    }
    m_out.uint32(static_cast<std::uint32_t>(units));
    for (jint unit = 0; unit < units; ++unit) {
        // Starting each unit from scale 1 and bias 0 keeps the numbers of the positions or of the
        // previous unit out of an entry whose getter leaves the array untouched.
        scaleBias = Array<jfloat>({1, 0, 0, 0});
        index(buffer.getTexCoords(unit, scaleBias).get());
        m_out.floats({scaleBias.data() + 1, 3});
        m_out.float32(scaleBias[0]);
    }
}

} // namespace kxemu::m3gwrite
