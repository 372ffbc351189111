// The player life cycle shared by the MIDI and sampled players: every transition runs under
// the player's lock and writes its trace line; the sound itself is the player kind's.
#include "midp/media/private/PlayerBase.h"

#include "core/Log.h"

namespace javax::microedition::media {

PlayerBase::PlayerBase(jint initialLoopCount) : m_loopCount(initialLoopCount) {}

void PlayerBase::setStateLogged(const char* trace, jint state) {
    kxemu::Log::println(trace);
    std::lock_guard lock(m_lock);
    m_state = state;
}

void PlayerBase::realize() {
    setStateLogged("Player::public void realize()", REALIZED);
}

void PlayerBase::prefetch() {
    setStateLogged("Player::public void prefetch()", PREFETCHED);
}

void PlayerBase::deallocate() {
    setStateLogged("Player::public void deallocate()", REALIZED);
}

void PlayerBase::start() {
    std::lock_guard lock(m_lock);
    startLocked();
}

void PlayerBase::startLocked() {
    startSound();
    m_state = STARTED;
    setCurrent(true);
}

void PlayerBase::stop() {
    std::lock_guard lock(m_lock);
    stopLocked();
}

void PlayerBase::stopLocked() {
    kxemu::Log::println("Player::stop()");
    stopSound();
    m_state = PREFETCHED;
    setCurrent(false);
}

void PlayerBase::close() {
    kxemu::Log::println("Player::close()");
    std::lock_guard lock(m_lock);
    stopLocked();
    m_state = CLOSED;
}

jlong PlayerBase::setMediaTime(jlong /*now*/) {
    return 0;
}

jlong PlayerBase::getMediaTime() {
    return 0;
}

jint PlayerBase::getState() {
    std::lock_guard lock(m_lock);
    return m_state;
}

jlong PlayerBase::getDuration() {
    return 0;
}

java::lang::String PlayerBase::getContentType() {
    return "";
}

void PlayerBase::setLoopCount(jint count) {
    std::lock_guard lock(m_lock);
    m_loopCount = count;
    loopCountChanged(count);
}

void PlayerBase::addPlayerListener(std::shared_ptr<PlayerListener> /*playerListener*/) {}

void PlayerBase::removePlayerListener(std::shared_ptr<PlayerListener> /*playerListener*/) {}

std::shared_ptr<Control> PlayerBase::getControl(const java::lang::String& controlType) {
    return controlType.equals("VolumeControl") ? m_volumeControl : nullptr;
}

java::lang::Array<std::shared_ptr<Control>> PlayerBase::getControls() {
    return nullptr;
}

jint PlayerBase::emuGetLoopCount() const {
    std::lock_guard lock(m_lock);
    return m_loopCount;
}

} // namespace javax::microedition::media
