// Where the mixed sound goes: something that pulls the mixer once per period at the pace of
// real time. The SDL device is the real one; a silent clock stands in when no device opens.
#pragma once

#include <string>

namespace kxemu::platform::audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Name of the driver in use ("pulseaudio", "alsa", "disk", "dummy", "silent"...).
    virtual std::string driverName() const = 0;
    // Frames the output asks the mixer for at a time.
    virtual int periodFrames() const = 0;
};

} // namespace kxemu::platform::audio
