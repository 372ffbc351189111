// Readers of the animation records: KeyframeSequence (float, 8-bit and 16-bit keyframes),
// AnimationController and AnimationTrack.
#include "m3g/loader/private/RecordReader.h"

#include "java/io/IOException.h"
#include "m3g/AnimationController.h"
#include "m3g/AnimationTrack.h"
#include "m3g/KeyframeSequence.h"

namespace javax::microedition::m3g::loader {

using java::lang::Array;
using java::lang::String;

namespace {

// Builds animation controllers, tracks and keyframe sequences. A controller exists before its
// fields and is set as they arrive; tracks and sequences need constructor arguments that come
// after the shared part, so that part is held and applied last. In a sequence the encoding decides
// both the size check and the decoding: floats are taken as they stand, while bytes and shorts are
// scaled with a bias and a scale per component, stored once ahead of the keyframes.
enum KeyframeEncoding : jint { FLOATS = 0, BYTES = 1, SHORTS = 2 };

// An unknown encoding counts as 1 byte here, which only affects the size check, as
// readKeyframeSequence rejects it before any keyframe is read.
jint valueBytes(jint encoding) {
    return encoding == FLOATS ? 4 : encoding == SHORTS ? 2 : 1;
}

} // namespace

std::shared_ptr<Object3D> RecordReader::readAnimationController() {
    auto controller = std::make_shared<AnimationController>();
    readObject3DPart(controller.get());
    // Speed and weight come first in the record but are applied last, because setSpeed also needs
    // the world time, the final field.
    const jfloat speed = m_in.readFloat32();
    const jfloat weight = m_in.readFloat32();
    // The start has its own statement so that it is surely read before the end of the interval;
    // the sequence time below is split off for the same reason.
    const jint start = m_in.readInt32();
    controller->setActiveInterval(start, m_in.readInt32());
    const jfloat sequenceTime = m_in.readFloat32();
    const jint worldTime = m_in.readInt32();
    controller->setPosition(sequenceTime, worldTime);
    // At the reference world time the position stays the one just set.
    controller->setSpeed(speed, worldTime);
    controller->setWeight(weight);
    return controller;
}

std::shared_ptr<Object3D> RecordReader::readAnimationTrack() {
    const Object3DPart shared = readObject3DPart(nullptr);
    // Both references may be index 0, which gives null.
    const auto sequence = readReference<KeyframeSequence>();
    const auto controller = readReference<AnimationController>();
    const auto property = static_cast<jint>(m_in.readUInt32());
    auto track = std::make_shared<AnimationTrack>(sequence, property);
    track->setController(controller);
    applyObject3DPart(shared, *track);
    return track;
}

// Fills values with one keyframe. A quantised value becomes q * scale / maximum + bias, so 0 gives
// the bias and the maximum gives bias + scale. With bytes, scale 10 and bias 2, a stored 51 gives
// 510, then 2, then 4. For quantised data bias and scale must hold an entry per component; for
// floats they are not touched and may be empty.
void RecordReader::readKeyframeValues(jint encoding, const std::vector<jfloat>& bias,
                                      const std::vector<jfloat>& scale,
                                      const Array<jfloat>& values) {
    if (encoding == FLOATS) {
        m_in.readFloats(values);
        return;
    }
    const jint components = values.length();
    for (jint c = 0; c < components; ++c) {
        const auto k = static_cast<std::size_t>(c);
        // Each step rounds to single precision, as the format's quantisation is defined.
        const jfloat quantised =
            static_cast<jfloat>(encoding == BYTES ? m_in.readByte() : m_in.readUInt16());
        const jfloat scaled = quantised * scale[k];
        const jfloat unit = scaled / (encoding == BYTES ? 255.0f : 65535.0f);
        values[c] = unit + bias[k];
    }
}

std::shared_ptr<Object3D> RecordReader::readKeyframeSequence() {
    const Object3DPart shared = readObject3DPart(nullptr);
    const jint interpolation = m_in.readByte();
    const jint repeatMode = m_in.readByte();
    const jint encoding = m_in.readByte();
    const auto duration = static_cast<jint>(m_in.readUInt32());
    const auto first = static_cast<jint>(m_in.readUInt32());
    const auto last = static_cast<jint>(m_in.readUInt32());
    const auto components = static_cast<jint>(m_in.readUInt32());
    const auto keyframes = static_cast<jint>(m_in.readUInt32());
    // A keyframe takes 4 bytes of time plus its values: 10 keyframes of 3 shorts need 10 * (4 + 6)
    // = 100 bytes. Counts from 2^31 up turn negative in the cast, so they skip this check and go
    // to the constructor as they are.
    if (keyframes > 0 && components > 0) {
        // The sequence allocates every keyframe: they must be in the record first.
        m_in.requireRemaining(keyframes, 4 + std::int64_t{components} * valueBytes(encoding));
    }
    auto sequence = std::make_shared<KeyframeSequence>(keyframes, components, interpolation);
    sequence->setRepeatMode(repeatMode);
    sequence->setDuration(duration);
    sequence->setValidRange(first, last);
    // After this test the encoding is one of three, which lets readKeyframeValues treat whatever
    // is neither floats nor bytes as shorts.
    if (encoding != FLOATS && encoding != BYTES && encoding != SHORTS) {
        throw java::io::IOException("Encoding not recognized: " + String::valueOf(encoding) +
                                    m_in.inFile(""));
    }
    std::vector<jfloat> bias;
    std::vector<jfloat> scale;
    if (encoding != FLOATS) {
        // The whole bias vector comes before the whole scale vector; they are not interleaved.
        for (std::vector<jfloat>* vector : {&bias, &scale}) {
            vector->resize(static_cast<std::size_t>(components));
            m_in.readFloats(*vector);
        }
    }
    // One array for every keyframe's values: the sequence keeps a copy of each.
    const Array<jfloat> values(components);
    for (jint i = 0; i < keyframes; ++i) {
        const jint time = m_in.readInt32();
        readKeyframeValues(encoding, bias, scale, values);
        sequence->setKeyframe(i, time, values);
    }
    applyObject3DPart(shared, *sequence);
    return sequence;
}

} // namespace javax::microedition::m3g::loader
