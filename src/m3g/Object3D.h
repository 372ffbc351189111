// Object3D: the root of every 3D object — user ID, user object, the animation tracks sorted
// by target property, duplication, reference traversal and the hook animation writes through.
// 3D objects are always made with std::make_shared (Java's new): duplication and the scene
// graph's back links rely on shared_from_this.
#pragma once

#include "java/lang/Array.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace javax::microedition::m3g {

class AnimationTrack;

class Object3D : public std::enable_shared_from_this<Object3D> {
public:
    virtual ~Object3D() = default;
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

    jint getUserID() const { return m_userID; }
    void setUserID(jint userID) { m_userID = userID; }
    const std::shared_ptr<void>& getUserObject() const { return m_userObject; }
    void setUserObject(std::shared_ptr<void> userObject) { m_userObject = std::move(userObject); }

    void addAnimationTrack(const std::shared_ptr<AnimationTrack>& track);
    std::shared_ptr<AnimationTrack> getAnimationTrack(jint index) const;
    jint getAnimationTrackCount() const { return static_cast<jint>(m_tracks.size()); }
    void removeAnimationTrack(const std::shared_ptr<AnimationTrack>& track);

    // Applies the animation of this object and everything it reaches at worldTime; returns
    // how long the result stays valid (0x7FFFFFFF: until something changes).
    jint animate(jint worldTime) { return applyAnimation(worldTime); }
    std::shared_ptr<Object3D> duplicate() const { return createClone(); }
    std::shared_ptr<Object3D> clone() const { return createClone(); }
    // This object or the first object with that user ID among its references, depth first.
    std::shared_ptr<Object3D> find(jint userID) const;
    // The number of directly referenced objects, written into refs when given.
    jint getReferences(const java::lang::Array<std::shared_ptr<Object3D>>& refs) const;

    // Host side.
    // Animates this object and everything visitAnimated() reaches from it, in that order.
    virtual jint applyAnimation(jint worldTime);
    // Calls visit with this object and every object whose animation its animate() carries
    // along: a group's children, a mesh's geometry and appearances, an appearance's parts.
    virtual void visitAnimated(const std::function<void(Object3D&)>& visit);
    // Blends this object's own tracks into its properties; returns how long that holds.
    jint animateOwnTracks(jint worldTime) {
        // Most objects of a scene have no tracks: return before setting up the blend.
        return m_tracks.empty() ? VALID_FOREVER : blendTracks(worldTime);
    }
    // The tracks, sorted by target property.
    const std::vector<std::shared_ptr<AnimationTrack>>& getAnimationTracks() const {
        return m_tracks;
    }
    // Counts every change to what animate() reads other than the time and the controllers'
    // own settings: the references it follows (tracks, children, appearances and their
    // parts, a world's background), the tracks' controllers and the keyframes. A world's
    // animation plan gathers again when it moves.
    static std::uint64_t animationSetupVersion() {
        return s_animationSetupVersion.load(std::memory_order_relaxed);
    }
    // Whether a track of that target property may animate this object.
    virtual bool isCompatible(const AnimationTrack& track) const;
    // Writes an animated value; properties the class does not animate raise InternalError.
    virtual void updateProperty(jint property, std::span<const float> value);
    // Appends the directly referenced objects: the tracks, then each subclass its own.
    virtual void collectReferences(std::vector<std::shared_ptr<Object3D>>& out) const;

    static constexpr jint VALID_FOREVER = 0x7FFFFFFF;

protected:
    Object3D() = default;
    virtual std::shared_ptr<Object3D> createClone() const = 0;
    // Takes the user ID, user object and the same tracks (in a new list) of source.
    void copy(const Object3D& source);
    static void animationSetupChanged() {
        s_animationSetupVersion.fetch_add(1, std::memory_order_relaxed);
    }

private:
    jint m_userID = 0;
    std::shared_ptr<void> m_userObject;
    std::vector<std::shared_ptr<AnimationTrack>> m_tracks; // sorted by target property

    static std::atomic<std::uint64_t> s_animationSetupVersion;

    // The weighted sum of each run of tracks with one property, written to the property.
    jint blendTracks(jint worldTime);
};

} // namespace javax::microedition::m3g
