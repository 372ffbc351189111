/*
 * Pins the generator to a fixed reference sequence and checks that a reseeded instance repeats a
 * freshly constructed one.
 */
#include "java/lang/Exceptions.h"
#include "java/util.h"

#include <gtest/gtest.h>

using java::util::Random;

// Expected values printed by OpenJDK 17 for new java.util.Random(42).
TEST(Random, ReplaysJavaSequence) {
    Random r(42);
    // Each draw advances the generator's state, so the order matters: an inserted or moved call
    // shifts every later value.
    EXPECT_EQ(r.nextInt(), -1170105035);
    EXPECT_EQ(r.nextInt(100), 63);
    EXPECT_EQ(r.nextInt(64), 43);
    EXPECT_EQ(r.nextLong(), 884324181205335268LL);
    EXPECT_EQ(r.nextBoolean(), true);
    EXPECT_DOUBLE_EQ(r.nextDouble(), 0.27707849007413665);
    EXPECT_FLOAT_EQ(r.nextFloat(), 0.6655489f);
}

TEST(Random, SameSeedSameNumbers) {
    Random a(7);
    Random b(99);
    b.setSeed(7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.nextInt(1000), b.nextInt(1000));
    }
    EXPECT_THROW(a.nextInt(0), java::lang::IllegalArgumentException);
}
