// Sprite3D's image and crop bookkeeping, its crop animation, references and duplication.
#include "m3g/Sprite3D.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Appearance.h"
#include "m3g/Image2D.h"
#include "m3g/Util.h"

#include <algorithm>
#include <cstdlib>

namespace javax::microedition::m3g {

using java::lang::String;

Sprite3D::Sprite3D(bool scaled, const std::shared_ptr<Image2D>& image,
                   const std::shared_ptr<Appearance>& appearance)
    : m_scaled(scaled), m_appearance(appearance) {
    setImage(image);
}

void Sprite3D::setImage(const std::shared_ptr<Image2D>& image) {
    if (!image) {
        throw java::lang::NullPointerException("sprite image is null");
    }
    m_image = image;
    m_cropX = 0;
    m_cropY = 0;
    m_cropWidth = std::min(image->getWidth(), maxCropDimension);
    m_cropHeight = std::min(image->getHeight(), maxCropDimension);
}

void Sprite3D::setCrop(jint cropX, jint cropY, jint width, jint height) {
    // Compared as 64-bit values: the magnitude of the smallest int does not fit an int.
    if (std::llabs(width) > maxCropDimension || std::llabs(height) > maxCropDimension) {
        throw java::lang::IllegalArgumentException("crop size " + String::valueOf(width) + " x " +
                                                   String::valueOf(height) + " beyond 256");
    }
    storeCrop(cropX, cropY, width, height);
}

void Sprite3D::storeCrop(jint cropX, jint cropY, jint width, jint height) {
    m_cropX = cropX;
    m_cropY = cropY;
    m_cropWidth = std::abs(width);
    m_cropHeight = std::abs(height);
    m_flipX = width < 0;
    m_flipY = height < 0;
}

jint Sprite3D::applyAnimation(jint worldTime) {
    jint validity = Node::applyAnimation(worldTime);
    if (m_appearance) {
        validity = std::min(validity, m_appearance->applyAnimation(worldTime));
    }
    return validity;
}

bool Sprite3D::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::CROP || Node::isCompatible(track);
}

void Sprite3D::updateProperty(jint property, std::span<const float> value) {
    if (property != AnimationTrack::CROP) {
        Node::updateProperty(property, value);
        return;
    }
    const jint cropX = Util::roundToInt(value[0]);
    const jint cropY = Util::roundToInt(value[1]);
    if (value.size() < 4) {
        m_cropX = cropX;
        m_cropY = cropY;
        return;
    }
    const auto side = [](float v) {
        return Util::clamp(Util::roundToInt(v), -maxCropDimension, maxCropDimension);
    };
    storeCrop(cropX, cropY, side(value[2]), side(value[3]));
}

void Sprite3D::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Node::collectReferences(out);
    out.push_back(m_image);
    if (m_appearance) {
        out.push_back(m_appearance);
    }
}

std::shared_ptr<Object3D> Sprite3D::createClone() const {
    auto duplicate = std::make_shared<Sprite3D>(m_scaled, m_image, m_appearance);
    copyNodeInto(duplicate);
    duplicate->m_cropX = m_cropX;
    duplicate->m_cropY = m_cropY;
    duplicate->m_cropWidth = m_cropWidth;
    duplicate->m_cropHeight = m_cropHeight;
    duplicate->m_flipX = m_flipX;
    duplicate->m_flipY = m_flipY;
    duplicate->m_depthTest = m_depthTest;
    return duplicate;
}

} // namespace javax::microedition::m3g
