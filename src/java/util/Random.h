// java.util.Random with Java's exact 48-bit linear congruential generator, so game logic
// ported from Java draws the same numbers from the same seed.
#pragma once

#include "java/lang/types.h"

#include <cstdint>

namespace java::util {

class Random {
public:
    // Seeded from the clock, as CLDC does, or from the fixed sequence when one was set.
    Random();
    explicit Random(jlong seed);

    // From now on every Random made without a seed takes the next seed of a fixed sequence
    // that starts at `first`, not the clock, so a run given the same input repeats (the
    // host's -seed option). The clock itself is left alone: games time themselves with it.
    static void emuUseSeedSequence(jlong first);

    void setSeed(jlong seed);
    jint nextInt();
    // Uniform in [0, bound); throws IllegalArgumentException unless bound > 0.
    jint nextInt(jint bound);
    jlong nextLong();
    bool nextBoolean();
    jfloat nextFloat();
    jdouble nextDouble();

protected:
    jint next(int bits);

private:
    std::uint64_t m_seed = 0;
};

} // namespace java::util
