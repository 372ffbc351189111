/*
 * Checks that an Array handle acts like a Java reference: copies share their elements, clone
 * separates them, and bad indexes, null handles and negative sizes throw.
 */
#include "java/lang.h"

#include <gtest/gtest.h>

using namespace java::lang;

TEST(Array, HandlesAliasLikeJavaReferences) {
    Array<jint> a(3);
    Array<jint> b = a;
    b[1] = 42;
    EXPECT_EQ(a[1], 42);
    EXPECT_TRUE(a == b);
    Array<jint> c = a.clone();
    c[1] = 0;
    EXPECT_EQ(a[1], 42);
    EXPECT_FALSE(a == c);
}

TEST(Array, BoundsAndNullAreChecked) {
    Array<jbyte> a{1, 2, 3};
    EXPECT_THROW(a[3], ArrayIndexOutOfBoundsException);
    EXPECT_THROW(a[-1], ArrayIndexOutOfBoundsException);
    Array<jbyte> null;
    EXPECT_THROW(null.length(), NullPointerException);
    EXPECT_THROW(null[0], NullPointerException);
    EXPECT_THROW(Array<jint>(-1), NegativeArraySizeException);
    Array<jboolean> flags(2);
    EXPECT_FALSE(flags[1]);
}

TEST(Array, ArraycopyHandlesOverlapAndBounds) {
    Array<jint> a{1, 2, 3, 4, 5};
    // Source and target overlap in both directions. A plain forward loop would turn this first
    // copy into 1, 1, 1, 1, 1, and a backward one would spoil the second.
    System::arraycopy(a, 0, a, 1, 4);
    EXPECT_EQ(std::vector<jint>(a.begin(), a.end()), (std::vector<jint>{1, 1, 2, 3, 4}));
    Array<jint> b{1, 2, 3, 4, 5};
    System::arraycopy(b, 1, b, 0, 4);
    EXPECT_EQ(std::vector<jint>(b.begin(), b.end()), (std::vector<jint>{2, 3, 4, 5, 5}));
    // Elements 3 to 5 are asked for, but the last index is 4.
    EXPECT_THROW(System::arraycopy(a, 3, b, 0, 3), ArrayIndexOutOfBoundsException);
    EXPECT_THROW(System::arraycopy(a, 0, Array<jint>(), 0, 1), NullPointerException);
}
