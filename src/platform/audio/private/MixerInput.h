// One voice of the mixer: a PCM line or a MIDI synthesizer adds its sound into the mixer's
// accumulator once per device period.
#pragma once

namespace kxemu::platform::audio {

class MixerInput {
public:
    virtual ~MixerInput() = default;

    // Adds `frames` frames of stereo float samples (interleaved L, R, nominal range -1..1, at
    // the mixer's rate) into `accumulator`. Called on the audio thread with the mixer's lock
    // held, with frames <= Mixer::kMaxChunkFrames; it must not block for long, allocate or
    // throw, and must not call back into the mixer.
    virtual void mixInto(float* accumulator, int frames) = 0;
};

} // namespace kxemu::platform::audio
