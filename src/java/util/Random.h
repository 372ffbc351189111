// java.util.Random with Java's exact 48-bit linear congruential generator, so game logic
// ported from Java draws the same numbers from the same seed.
#pragma once

#include "java/lang/types.h"

namespace java::util {

class Random {
public:
    // Seeded from the clock, as CLDC does.
    Random();
    explicit Random(jlong seed);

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
