// javax.microedition.media.control.VolumeControl: a player's volume level (0..100 by the
// standard) and mute flag.
#pragma once

#include "java/lang.h"
#include "midp/media/Control.h"

namespace javax::microedition::media::control {

class VolumeControl : public ::javax::microedition::media::Control {
public:
    virtual void setMute(bool mute) = 0;
    virtual bool isMuted() = 0;
    // Sets the level and returns the level now in force.
    virtual jint setLevel(jint level) = 0;
    virtual jint getLevel() = 0;
};

} // namespace javax::microedition::media::control
