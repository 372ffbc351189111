// Object3D's track list, reference traversal and the blend of its animation tracks.
// The blend adds the weighted samples of each run of tracks with one property.
#include "m3g/Object3D.h"

#include "m3g/AnimationTrack.h"
#include "m3g/Defs.h"
#include "m3g/KeyframeSequence.h"

#include <algorithm>

namespace javax::microedition::m3g {

using java::lang::IllegalArgumentException;
using java::lang::String;

// Keeps an object's animation tracks sorted by target property, so that the tracks of one property
// lie side by side, and searches the objects reachable from it by user ID. Animating runs from
// applyAnimation() through visitAnimated() to animateOwnTracks() of the visited objects;
// blendTracks() then sums each run of tracks and hands the sum to the virtual updateProperty().
// The shortest validity met on the way is what the caller gets back. Adding or removing a track
// moves the version counter shared by all objects, which tells a stored animation plan that it is
// out of date.
std::atomic<std::uint64_t> Object3D::s_animationSetupVersion{1};

void Object3D::addAnimationTrack(const std::shared_ptr<AnimationTrack>& track) {
    if (!track) {
        throw java::lang::NullPointerException("animation track is null");
    }
    if (std::find(m_tracks.begin(), m_tracks.end(), track) != m_tracks.end()) {
        throw IllegalArgumentException("animation track already added");
    }
    // Asked before anything changes, so a refused track leaves both the list and the version as
    // they were.
    if (!isCompatible(*track)) {
        throw IllegalArgumentException("animation track of property " +
                                       String::valueOf(track->getTargetProperty()) +
                                       " cannot animate this object");
    }
    const jint property = track->getTargetProperty();
    const jint components = track->getKeyframeSequence()->getNumComponents();
    auto position = m_tracks.begin();
    // Stops at the first greater property, so a new track goes behind those of its own property:
    // with properties 1, 3, 3, 5 in the list, another 3 is inserted at index 3.
    for (; position != m_tracks.end(); ++position) {
        const jint other = (*position)->getTargetProperty();
        if (other > property) {
            break;
        }
        // blendTracks() sizes its buffer by the first track of a run and passes it to the whole
        // run, so the counts have to agree.
        if (other == property &&
            (*position)->getKeyframeSequence()->getNumComponents() != components) {
            throw IllegalArgumentException("tracks of one property must have equal component "
                                           "counts");
        }
    }
    m_tracks.insert(position, track);
    animationSetupChanged();
}

std::shared_ptr<AnimationTrack> Object3D::getAnimationTrack(jint index) const {
    if (index < 0 || index >= getAnimationTrackCount()) {
        throw java::lang::IndexOutOfBoundsException("track index " + String::valueOf(index));
    }
    return m_tracks[static_cast<std::size_t>(index)];
}

void Object3D::removeAnimationTrack(const std::shared_ptr<AnimationTrack>& track) {
    if (!track) {
        throw java::lang::NullPointerException("animation track is null");
    }
    // A track that is not in the list is ignored, and the version stays put so that no plan is
    // gathered again for nothing.
    auto found = std::find(m_tracks.begin(), m_tracks.end(), track);
    if (found != m_tracks.end()) {
        m_tracks.erase(found);
        animationSetupChanged();
    }
}

std::shared_ptr<Object3D> Object3D::find(jint userID) const {
    if (m_userID == userID) {
        // In a const method shared_from_this() yields a pointer to const, hence the cast.
        return std::const_pointer_cast<Object3D>(shared_from_this());
    }
    std::vector<std::shared_ptr<Object3D>> references;
    collectReferences(references);
    // The entries are dereferenced unchecked, so an override of collectReferences() must not
    // append null.
    for (const auto& reference : references) {
        if (auto found = reference->find(userID)) {
            return found;
        }
    }
    return nullptr;
}

jint Object3D::getReferences(const java::lang::Array<std::shared_ptr<Object3D>>& refs) const {
    std::vector<std::shared_ptr<Object3D>> references;
    collectReferences(references);
    const auto count = static_cast<jint>(references.size());
    // A null array only asks for the count, which lets a caller size the array and call again. In
    // a longer array the elements past count keep their values.
    if (!refs.isNull()) {
        if (refs.length() < count) {
            throw IllegalArgumentException("reference array holds " +
                                           String::valueOf(refs.length()) + " of " +
                                           String::valueOf(count));
        }
        std::copy(references.begin(), references.end(), refs.data());
    }
    return count;
}

jint Object3D::applyAnimation(jint worldTime) {
    jint validity = VALID_FOREVER;
    visitAnimated([&validity, worldTime](Object3D& object) {
        validity = std::min(validity, object.animateOwnTracks(worldTime));
    });
    return validity;
}

void Object3D::visitAnimated(const std::function<void(Object3D&)>& visit) {
    visit(*this);
}

jint Object3D::blendTracks(jint worldTime) {
    jint validity = VALID_FOREVER;
    // Filled by getContribution(): the weight in [0], the validity in [1].
    float contribution[2] = {};
    // Values of up to 16 components (every property but MORPH_WEIGHTS of a large mesh) are
    // blended without touching the heap: animate() runs for every object of a scene, per frame.
    constexpr std::size_t kInlineComponents = 16;
    float inlineValue[kInlineComponents];
    std::vector<float> largeValue;
    for (std::size_t first = 0; first < m_tracks.size();) {
        const jint property = m_tracks[first]->getTargetProperty();
        const auto components =
            static_cast<std::size_t>(m_tracks[first]->getKeyframeSequence()->getNumComponents());
        std::span<float> value(inlineValue, components);
        if (components > kInlineComponents) {
            // Like the fill below, this also wipes what an earlier property's run left behind; the
            // sum has to start at zero.
            largeValue.assign(components, 0.0f);
            value = largeValue;
        } else {
            // The whole fixed-size buffer: a fill of a variable length compiles to a string
            // store, which costs more than these few vector stores.
            std::fill_n(inlineValue, kInlineComponents, 0.0f);
        }
        float weightSum = 0;
        std::size_t next = first;
        // The samples are added up and not divided by weightSum: samples 4 and 8 with weights 0.25
        // and 0.75 give 1 + 6 = 7.
        for (; next < m_tracks.size() && m_tracks[next]->getTargetProperty() == property; ++next) {
            m_tracks[next]->getContribution(worldTime, value, contribution);
            weightSum += contribution[0];
            validity = std::min(validity, truncateToInt(contribution[1]));
        }
        // Without any weight the property keeps its last value instead of being overwritten with
        // the zeros of the buffer.
        if (weightSum > 0) {
            updateProperty(property, value);
        }
        // The first track always matches its own property, so next is at least first + 1 and the
        // loop ends.
        first = next;
    }
    return validity;
}

bool Object3D::isCompatible(const AnimationTrack&) const {
    // The base class refuses every track; a subclass that accepts a property here must also handle
    // it in updateProperty(), or animating it throws.
    return false;
}

void Object3D::updateProperty(jint, std::span<const float>) {
    throw java::lang::InternalError("Invalid animation target property!");
}

void Object3D::collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const {
    out.insert(out.end(), m_tracks.begin(), m_tracks.end());
}

void Object3D::copy(const Object3D& source) {
    m_userID = source.m_userID;
    m_userObject = source.m_userObject;
    m_tracks = source.m_tracks;
}

} // namespace javax::microedition::m3g
