// The MIDI file Manager.playTone plays: one note on a sustained synthesizer voice, held for
// the tone's duration, so the MIDI player and its synthesizer sound tones too.
#pragma once

#include "java/lang.h"

namespace javax::microedition::media {

// A standard MIDI file sounding `note` (0..127) for `durationMs` at `volume` (0..100).
java::lang::Array<jbyte> toneMidiFile(jint note, jint durationMs, jint volume);

} // namespace javax::microedition::media
