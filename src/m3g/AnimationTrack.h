// AnimationTrack: binds one keyframe sequence to one animatable property of the object that
// holds the track, under a controller that gives it time, weight and an active interval.
#pragma once

#include "m3g/Object3D.h"

namespace javax::microedition::m3g {

class AnimationController;
class KeyframeSequence;

class AnimationTrack : public Object3D {
public:
    static constexpr jint ALPHA = 256;
    static constexpr jint AMBIENT_COLOR = 257;
    static constexpr jint COLOR = 258;
    static constexpr jint CROP = 259;
    static constexpr jint DENSITY = 260;
    static constexpr jint DIFFUSE_COLOR = 261;
    static constexpr jint EMISSIVE_COLOR = 262;
    static constexpr jint FAR_DISTANCE = 263;
    static constexpr jint FIELD_OF_VIEW = 264;
    static constexpr jint INTENSITY = 265;
    static constexpr jint MORPH_WEIGHTS = 266;
    static constexpr jint NEAR_DISTANCE = 267;
    static constexpr jint ORIENTATION = 268;
    static constexpr jint PICKABILITY = 269;
    static constexpr jint SCALE = 270;
    static constexpr jint SHININESS = 271;
    static constexpr jint SPECULAR_COLOR = 272;
    static constexpr jint SPOT_ANGLE = 273;
    static constexpr jint SPOT_EXPONENT = 274;
    static constexpr jint TRANSLATION = 275;
    static constexpr jint VISIBILITY = 276;

    AnimationTrack(const std::shared_ptr<KeyframeSequence>& sequence, jint property);

    const std::shared_ptr<KeyframeSequence>& getKeyframeSequence() const { return m_sequence; }
    jint getTargetProperty() const { return m_property; }
    void setController(std::shared_ptr<AnimationController> controller) {
        m_controller = std::move(controller);
        animationSetupChanged();
    }
    const std::shared_ptr<AnimationController>& getController() const { return m_controller; }

    // Host side.
    // Whether a track of `property` may carry `count` components.
    static bool isValidSize(jint property, jint count);
    // Adds weight × sample at worldTime into value; contribution receives the weight and the
    // validity of the sample.
    void getContribution(jint worldTime, std::span<float> value, float contribution[2]) const;
    void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const override;

protected:
    std::shared_ptr<Object3D> createClone() const override;

private:
    std::shared_ptr<KeyframeSequence> m_sequence;
    std::shared_ptr<AnimationController> m_controller;
    jint m_property;
};

} // namespace javax::microedition::m3g
