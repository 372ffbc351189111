// RayIntersection's getters, the reset at the start of each pick and the nearest-hit rule by
// which the nodes' hit tests record what they found.
#include "m3g/RayIntersection.h"

#include "m3g/Node.h"
#include "m3g/Vec4f.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::String;

namespace {

// Normals shorter than this have no direction worth reporting.
constexpr float kShortestNormal = 9.9999997e-6f;

// Surplus values are dropped and unfilled slots become 0, so the two lengths need not match: one
// value copied into two slots gives (value, 0).
void copyUnits(std::span<const float> values, std::span<float> out) {
    const std::size_t count = std::min(values.size(), out.size());
    std::copy_n(values.begin(), count, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0.0f);
}

} // namespace

// Both texture getters call this before the cast to size_t, which would turn a unit of -1 into a
// huge index.
void RayIntersection::checkUnit(jint unit) const {
    if (unit < 0 || unit >= Defs::NUM_TEXTURE_UNITS) {
        throw java::lang::IndexOutOfBoundsException("texture unit " + String::valueOf(unit));
    }
}

jfloat RayIntersection::getTextureS(jint unit) const {
    checkUnit(unit);
    return m_textureS[static_cast<std::size_t>(unit)];
}

jfloat RayIntersection::getTextureT(jint unit) const {
    checkUnit(unit);
    return m_textureT[static_cast<std::size_t>(unit)];
}

void RayIntersection::getRay(const java::lang::Array<jfloat>& out) const {
    // A longer array is accepted and keeps its entries from index 6 on; a shorter one is refused
    // before anything is written.
    if (out.length() < 6) {
        throw java::lang::IllegalArgumentException("ray array needs 6 entries, has " +
                                                   String::valueOf(out.length()));
    }
    std::copy(m_ray.begin(), m_ray.end(), out.data());
}

void RayIntersection::initPick(const std::shared_ptr<Group>& root, const float* ray, jfloat x,
                               jfloat y, const std::shared_ptr<Camera>& camera) {
    m_root = root;
    std::copy_n(ray, m_ray.size(), m_ray.begin());
    m_pickX = x;
    m_pickY = y;
    m_camera = camera;
    // Without this, test() would refuse hits of the new pick that lie farther away than the last
    // pick's hit.
    m_tMin = kNoHit;
    // A pick that finds nothing must not report what an earlier pick found.
    m_intersected = nullptr;
    m_distance = 0;
    m_submeshIndex = 0;
    m_textureS.fill(0);
    m_textureT.fill(0);
    storeNormal(nullptr);
}

// Nearness is decided by t alone; distance is merely stored. Hits offered at t = 5, 3 and 4 record
// 5, then 3, and refuse 4. At equal t the earlier hit stays.
bool RayIntersection::fill(float t, std::span<const float> textureS,
                           std::span<const float> textureT, jint submeshIndex, Node& node,
                           float distance, const float* normal) {
    if (!test(t)) {
        return false;
    }
    copyUnits(textureS, m_textureS);
    copyUnits(textureT, m_textureT);
    m_submeshIndex = submeshIndex;
    m_distance = distance;
    // The node must already be owned by a shared_ptr, or shared_from_this throws. The stored
    // pointer keeps the node alive until a later hit or pick replaces it.
    m_intersected = std::static_pointer_cast<Node>(node.shared_from_this());
    storeNormal(normal);
    m_tMin = t;
    return true;
}

void RayIntersection::storeNormal(const float* normal) {
    const Vec4f n = normal != nullptr ? Vec4f(normal[0], normal[1], normal[2], 0) : Vec4f();
    const float length = n.length();
    // Written as a negation so that a NaN length also takes the default normal. A normal of (0, 3,
    // 4) has length 5 and is stored as (0, 0.6, 0.8).
    if (!(length > kShortestNormal)) {
        m_normal = {0, 0, 1};
        return;
    }
    m_normal = {n.x / length, n.y / length, n.z / length};
}

} // namespace javax::microedition::m3g
