// The host's volume control: it only stores what the game sets. The level is taken up by the
// sampled player when a pass starts (as a linear volume, level / 100); the mute flag is kept
// but applied to no sound.
#pragma once

#include "midp/media/control/VolumeControl.h"

#include <atomic>

namespace javax::microedition::media::control {

class VolumeControlImpl final : public VolumeControl {
public:
    void setMute(bool mute) override { emuIsMuted.store(mute); }
    bool isMuted() override { return emuIsMuted.load(); }
    // Stored unchanged, without clamping: 150 plays half as loud again as 100.
    jint setLevel(jint level) override {
        emuLevel.store(level);
        return level;
    }
    jint getLevel() override { return emuLevel.load(); }

private:
    // Set on the game's thread, read by the player that starts a pass.
    std::atomic<jint> emuLevel{100};
    std::atomic<bool> emuIsMuted{false};
};

} // namespace javax::microedition::media::control
