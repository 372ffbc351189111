// The host's volume control: it only stores what the game sets. The level is taken up by the
// sampled player when a pass starts (as a linear volume, level / 100); the mute flag is kept
// but applied to no sound. With the complete toolkit a player asks to hear of every change.
#pragma once

#include "midp/media/control/VolumeControl.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace javax::microedition::media::control {

class VolumeControlImpl final : public VolumeControl {
public:
    void setMute(bool mute) override {
        if (emuIsMuted.exchange(mute) != mute) {
            changed();
        }
    }
    bool isMuted() override { return emuIsMuted.load(); }
    // Stored unchanged, without clamping: 150 plays half as loud again as 100.
    jint setLevel(jint level) override {
        if (emuLevel.exchange(level) != level) {
            changed();
        }
        return level;
    }
    jint getLevel() override { return emuLevel.load(); }

    // `onChange` runs after every change of the level or the mute flag, on the setter's thread.
    void emuSetChangeListener(std::function<void()> onChange) {
        std::lock_guard lock(m_listenerMutex);
        m_onChange = std::move(onChange);
    }

private:
    void changed() {
        std::function<void()> onChange;
        {
            std::lock_guard lock(m_listenerMutex);
            onChange = m_onChange;
        }
        if (onChange) {
            onChange();
        }
    }

    // Set on the game's thread, read by the player that starts a pass.
    std::atomic<jint> emuLevel{100};
    std::atomic<bool> emuIsMuted{false};
    std::mutex m_listenerMutex;
    std::function<void()> m_onChange;
};

} // namespace javax::microedition::media::control
