// MorphingMesh's morph targets and weights, the weights' animation target, the per-frame blend
// of the base with the targets, references and duplication.
#include "m3g/MorphingMesh.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Graphics3D.h"
#include "m3g/IndexBuffer.h"
#include "m3g/RenderQueue.h"
#include "m3g/VertexArray.h"
#include "m3g/VertexBuffer.h"

#include <algorithm>
#include <numeric>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::IllegalStateException;
using java::lang::String;

namespace {

// Attribute numbers index m_blended. Texture units follow on from kTexCoords, so unit 0 is
// attribute 3 and unit 1 is attribute 4.
constexpr std::size_t kPositions = 0;
constexpr std::size_t kNormals = 1;
constexpr std::size_t kColors = 2;
constexpr std::size_t kTexCoords = 3;
constexpr std::size_t kAttributes = kTexCoords + Defs::NUM_TEXTURE_UNITS;
// All texture units share the last name, which is why blend() caps the attribute at kTexCoords
// before looking it up.
const char* const kAttributeNames[] = {"positions", "normals", "colours", "texture coordinates"};

// Returns a borrowed pointer, or null when the buffer lacks the attribute. It doesn't keep the
// array alive, so it should be used only while the vertex buffer still holds that array.
const VertexArray* attributeOf(const VertexBuffer& vb, std::size_t attribute) {
    switch (attribute) {
    case kPositions:
        return vb.getPositions(nullptr).get();
    case kNormals:
        return vb.getNormals().get();
    case kColors:
        return vb.getColors().get();
    default:
        return vb.getTexCoords(static_cast<jint>(attribute - kTexCoords), nullptr).get();
    }
}

} // namespace

MorphingMesh::MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                           const std::shared_ptr<IndexBuffer>& submesh,
                           const std::shared_ptr<Appearance>& appearance,
                           const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets)
    : Mesh(base, submesh, appearance) {
    // Runs after the Mesh constructor, so the base and submeshes have passed their checks by now.
    takeTargets(targets);
}

MorphingMesh::MorphingMesh(const std::shared_ptr<VertexBuffer>& base,
                           const java::lang::Array<std::shared_ptr<IndexBuffer>>& submeshes,
                           const java::lang::Array<std::shared_ptr<Appearance>>& appearances,
                           const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets)
    : Mesh(base, submeshes, appearances) {
    takeTargets(targets);
}

// Shared by the constructors. It refuses a null or empty list and null entries before storing
// anything, so the rest of the class can dereference targets unchecked. The weights are sized here
// to match the targets and keep that length.
void MorphingMesh::takeTargets(const java::lang::Array<std::shared_ptr<VertexBuffer>>& targets) {
    if (targets.isNull()) {
        throw java::lang::NullPointerException("morph targets are null");
    }
    if (targets.length() == 0) {
        throw IllegalArgumentException("a morphing mesh needs at least one target");
    }
    const auto* first = targets.data();
    const auto* last = first + targets.length();
    if (std::find(first, last, nullptr) != last) {
        throw java::lang::NullPointerException("a morph target is null");
    }
    m_targets.assign(first, last);
    m_weights.assign(m_targets.size(), 0.0f);
}

std::shared_ptr<VertexBuffer> MorphingMesh::getMorphTarget(jint index) const {
    if (index < 0 || index >= getMorphTargetCount()) {
        throw java::lang::IndexOutOfBoundsException("morph target " + String::valueOf(index));
    }
    return m_targets[static_cast<std::size_t>(index)];
}

void MorphingMesh::setWeights(const java::lang::Array<jfloat>& weights) {
    if (weights.isNull()) {
        throw java::lang::NullPointerException("weights are null");
    }
    // A longer array is fine: with 2 targets and 5 weights, only the first 2 are passed on below.
    if (weights.length() < getMorphTargetCount()) {
        throw IllegalArgumentException("need " + String::valueOf(getMorphTargetCount()) +
                                       " weights, got " + String::valueOf(weights.length()));
    }
    takeWeights({weights.data(), m_weights.size()});
}

// The span may be shorter than m_weights but never longer, since the copy has no bound of its own;
// both callers trim it first.
void MorphingMesh::takeWeights(std::span<const float> weights) {
    std::copy(weights.begin(), weights.end(), m_weights.begin());
    // Summed over all the stored weights, not just those passed in, so a partial update still
    // gives the right remainder. Weights 0.5 and 0.25 leave the base 0.25; weights 1 and 0.5 leave
    // it -0.5, as nothing is clamped here.
    m_baseWeight = 1 - std::accumulate(m_weights.begin(), m_weights.end(), 0.0f);
    m_dirty = true;
}

// Writes one weight per target and leaves any further elements of the array untouched. The base's
// weight is not included; getBaseWeight() gives that.
void MorphingMesh::getWeights(const java::lang::Array<jfloat>& out) const {
    if (out.isNull()) {
        throw java::lang::NullPointerException("weight array is null");
    }
    if (out.length() < getMorphTargetCount()) {
        throw IllegalArgumentException("weight array shorter than the target count");
    }
    std::copy(m_weights.begin(), m_weights.end(), out.data());
}

bool MorphingMesh::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::MORPH_WEIGHTS || Mesh::isCompatible(track);
}

void MorphingMesh::updateProperty(jint property, std::span<const float> value) {
    if (property != AnimationTrack::MORPH_WEIGHTS) {
        Mesh::updateProperty(property, value);
        return;
    }
    // A track with fewer components than targets leaves the remaining weights as they are.
    takeWeights(value.first(std::min(value.size(), m_weights.size())));
}

// Adds the morph targets after the mesh's references. The blended buffer is internal and is not
// listed.
void MorphingMesh::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    Mesh::collectReferences(out);
    out.insert(out.end(), m_targets.begin(), m_targets.end());
}

void MorphingMesh::setupRender(const float* toStart, const Node* from, RenderQueue& queue) {
    // The arrays of the base or targets may have been edited without this mesh being told, so each
    // traversal forces a new blend. With several submeshes queued, the first doRender() does the
    // work and the others reuse it.
    m_dirty = true;
    Mesh::setupRender(toStart, from, queue);
}

// Replaces the base class's drawing so that the blended buffer is used instead of the mesh's own.
// The transform and alpha factor still come from setupRender().
void MorphingMesh::doRender(Graphics3D& g, jint subMeshIndex) {
    const auto index = static_cast<std::size_t>(subMeshIndex);
    const auto& triangles = getIndexBuffers()[index];
    const auto& appearance = getAppearances()[index];
    if (triangles && appearance) {
        // Called only once something is known to be drawn, which spares the blend otherwise. It
        // must come before the next line, as m_morphed is null until the first blend.
        morph();
        g.render(*m_morphed, *triangles, *appearance, getTransformToCamera().data(), getScope(),
                 getTotalAlphaFactor());
    }
}

bool MorphingMesh::rayIntersect(jint, const float* ray, RayIntersection& ri, const float* toGroup) {
    // The targets' arrays may have been changed since the last blend.
    m_dirty = true;
    // Ensures that m_morphed exists and is current before it is dereferenced.
    morph();
    return intersectVertices(ray, ri, toGroup, *m_morphed);
}

// Brings the blended buffer up to date, attribute by attribute, or returns at once if nothing was
// marked as changed since the last blend.
void MorphingMesh::morph() {
    if (!m_dirty && m_morphed) {
        return;
    }
    // A different vertex count makes the old blended arrays the wrong size, so buffer and arrays
    // are dropped together. This also gives m_blended its kAttributes entries, which blend()
    // indexes without checking.
    if (!m_morphed || m_morphed->getVertexCount() != getVertexBuffer()->getVertexCount()) {
        m_morphed = std::make_shared<VertexBuffer>();
        m_blended.assign(kAttributes, Blended());
    }
    for (std::size_t attribute = 0; attribute < kAttributes; ++attribute) {
        blend(attribute);
        installBlended(attribute);
    }
    blendDefaultColor();
    // Cleared last, so that if blend() throws, the next call tries again instead of using a
    // half-updated buffer.
    m_dirty = false;
}

// Blends one attribute into the blended buffer's own array for it.
void MorphingMesh::blend(std::size_t attribute) {
    const VertexArray* base = attributeOf(*getVertexBuffer(), attribute);
    m_targetArrays.clear();
    for (const auto& target : m_targets) {
        if (const VertexArray* array = attributeOf(*target, attribute)) {
            m_targetArrays.push_back(array);
        }
    }
    // An attribute must be in every target or in none. With 3 targets, arrays in only 2 of them
    // throw, and so do arrays in all 3 when the base has none.
    const bool allTargets = m_targetArrays.size() == m_targets.size();
    if (!m_targetArrays.empty() && (!base || !allTargets)) {
        throw IllegalStateException(String("morph targets disagree with the base on ") +
                                    kAttributeNames[std::min(attribute, kTexCoords)]);
    }
    Blended& blended = m_blended[attribute];
    if (!base) {
        // Resetting the entry makes its array null, which installBlended() then passes on, so the
        // attribute is removed from the blended buffer too.
        blended = Blended();
        return;
    }
    // The duplicate provides an array of the same layout to write into, leaving the shared base
    // array unmodified. It is kept for as long as the base uses the same array object; only its
    // values are rewritten on later blends.
    if (blended.base != base) {
        blended.base = base;
        blended.array = std::static_pointer_cast<VertexArray>(base->duplicate());
    }
    if (m_targetArrays.empty()) {
        // Targets without this attribute leave the base's values, normals included.
        if (base->getComponentType() == 1) {
            blended.array->set(0, base->getVertexCount(), base->getByteValues());
        } else {
            blended.array->set(0, base->getVertexCount(), base->getShortValues());
        }
        return;
    }
    // One float per component of the whole array. The values are read afresh from the base, not
    // from the previous result, so successive blends don't build on each other.
    m_baseValues.resize(static_cast<std::size_t>(base->length()));
    // Colours have their own pair of calls for reading and blending, so they must not go through
    // the general path below.
    if (attribute == kColors) {
        base->getColorFloatValues(m_baseValues.data());
        blended.array->morphColors(m_targetArrays, m_weights, m_baseValues, m_baseWeight);
    } else {
        base->getFloatValues(m_baseValues.data());
        blended.array->morph(m_targetArrays, m_weights, m_baseValues, m_baseWeight);
    }
}

// Hands one blended array to the blended buffer with the base's scale and bias.
void MorphingMesh::installBlended(std::size_t attribute) {
    // Only the base's scale and bias are used. Those of the targets are not consulted, so target
    // values are taken to be in the base's units.
    const VertexBuffer& base = *getVertexBuffer();
    const auto& array = m_blended[attribute].array;
    switch (attribute) {
    case kPositions:
        // Element 0 receives the scale and elements 1 to 3 the bias, which is split off because
        // setPositions() takes the two separately.
        base.getPositions(m_scaleBias);
        std::copy_n(m_scaleBias.data() + 1, 3, m_bias.data());
        m_morphed->setPositions(array, m_scaleBias[0], m_bias);
        break;
    case kNormals:
        m_morphed->setNormals(array);
        break;
    case kColors:
        m_morphed->setColors(array);
        break;
    default: {
        const auto unit = static_cast<jint>(attribute - kTexCoords);
        base.getTexCoords(unit, m_scaleBias);
        std::copy_n(m_scaleBias.data() + 1, 3, m_bias.data());
        m_morphed->setTexCoords(unit, array, m_scaleBias[0], m_bias);
    }
    }
}

// Without a colour array the default colour is blended, channel by channel.
void MorphingMesh::blendDefaultColor() {
    const jint baseColor = getVertexBuffer()->getDefaultColor();
    // When the base has a colour array, that array was blended already, and the base's default
    // colour is passed on unblended.
    if (getVertexBuffer()->getColors()) {
        m_morphed->setDefaultColor(baseColor);
        return;
    }
    std::uint32_t blended = 0;
    // Goes through the four bytes from the top one down, with shifts of 24, 16, 8 and 0.
    for (int shift = 24; shift >= 0; shift -= 8) {
        // The mask removes the sign bits that the right shift brings in when the colour's top bit
        // is set. A base channel of 200 at weight 0.25 and a target channel of 100 at 0.75 make 50
        // + 75 = 125.
        float channel = static_cast<float>((baseColor >> shift) & 0xFF) * m_baseWeight;
        for (std::size_t j = 0; j < m_targets.size(); ++j) {
            channel += static_cast<float>((m_targets[j]->getDefaultColor() >> shift) & 0xFF) *
                       m_weights[j];
        }
        // Weights are not limited to 0 to 1, so a channel can leave the byte range: base 100 at -1
        // and target 200 at 2 make 300, stored as 255. Without the clamp, the excess would spill
        // into the neighbouring channel. Fractions are cut off, not rounded.
        blended |= static_cast<std::uint32_t>(std::clamp(static_cast<jint>(channel), 0, 255))
                   << shift;
    }
    m_morphed->setDefaultColor(static_cast<jint>(blended));
}

// The duplicate shares the targets but has its own weights. It starts without a blended buffer and
// marked as changed, so it makes one of its own when first needed.
std::shared_ptr<Object3D> MorphingMesh::createClone() const {
    const java::lang::Array<std::shared_ptr<VertexBuffer>> targets(m_targets);
    auto duplicate =
        std::make_shared<MorphingMesh>(getVertexBuffer(), getIndexBuffer(0), nullptr, targets);
    copyMeshInto(duplicate);
    // The constructor has set the weights to 0 and the base weight to 1, so both are copied to
    // keep them consistent.
    duplicate->m_weights = m_weights;
    duplicate->m_baseWeight = m_baseWeight;
    return duplicate;
}

} // namespace javax::microedition::m3g
