/*
 * Advances a 48-bit state by one multiply-and-add per draw and hands out its top bits; every
 * public draw is built on next(). Two process-wide atomics decide the seed of generators made
 * without one: the clock, or a fixed sequence once emuUseSeedSequence has run. That call leaves
 * existing generators as they are.
 */
#include "java/util/Random.h"

#include "java/lang/Exceptions.h"
#include "java/lang/Integer.h"
#include "java/lang/System.h"

#include <atomic>

namespace java::util {

namespace {
constexpr std::uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr std::uint64_t kAddend = 0xBULL;
constexpr std::uint64_t kMask = (1ULL << 48) - 1;

// The fixed sequence: its next seed, and whether one was set. Steps of the 64-bit golden
// ratio keep consecutive generators' numbers unrelated.
constexpr std::uint64_t kSequenceStep = 0x9E3779B97F4A7C15ULL;
std::atomic<bool> g_seedSequenceSet{false};
std::atomic<std::uint64_t> g_nextSeed{0};

jlong defaultSeed() {
    if (g_seedSequenceSet) {
        return static_cast<jlong>(g_nextSeed.fetch_add(kSequenceStep));
    }
    return java::lang::System::currentTimeMillis();
}

} // namespace

Random::Random() : Random(defaultSeed()) {}

void Random::emuUseSeedSequence(jlong first) {
    // Stored before the flag, so a thread that sees the flag set also sees the starting seed.
    g_nextSeed = static_cast<std::uint64_t>(first);
    g_seedSequenceSet = true;
}

Random::Random(jlong seed) {
    setSeed(seed);
}

void Random::setSeed(jlong seed) {
    m_seed = (static_cast<std::uint64_t>(seed) ^ kMultiplier) & kMask;
}

jint Random::next(int bits) {
    m_seed = (m_seed * kMultiplier + kAddend) & kMask;
    // The state is below 2^48, so the shift leaves exactly `bits` bits; only a 32-bit draw can
    // turn negative in the cast.
    return static_cast<jint>(static_cast<std::int64_t>(m_seed) >> (48 - bits));
}

jint Random::nextInt() {
    return next(32);
}

jint Random::nextInt(jint bound) {
    if (bound <= 0) {
        throw java::lang::IllegalArgumentException("bound must be positive");
    }
    // Holds for powers of two: 8 & -8 is 8, but 6 & -6 is 2.
    if ((bound & -bound) == bound) {
        return static_cast<jint>((static_cast<jlong>(bound) * next(31)) >> 31);
    }
    jint bits = 0;
    jint value = 0;
    // With bound 3, draws 2147483646 and 2147483647 are rejected: their block of three is
    // incomplete and would favour small values.
    do {
        bits = next(31);
        value = bits % bound;
        // Java rejects draws where this sum overflows an int; compute it without overflow.
    } while (static_cast<jlong>(bits) - value + (bound - 1) > java::lang::Integer::MAX_VALUE);
    return value;
}

jlong Random::nextLong() {
    // Drawn in its own statement because C++ leaves the operand order of + open, and the high half
    // must come first.
    const auto high = static_cast<std::uint64_t>(static_cast<jlong>(next(32)));
    return static_cast<jlong>((high << 32) +
                              static_cast<std::uint64_t>(static_cast<jlong>(next(32))));
}

bool Random::nextBoolean() {
    return next(1) != 0;
}

jfloat Random::nextFloat() {
    return static_cast<jfloat>(next(24)) / static_cast<jfloat>(1 << 24);
}

jdouble Random::nextDouble() {
    const jlong high = static_cast<jlong>(next(26)) << 27;
    return static_cast<jdouble>(high + next(27)) * (1.0 / static_cast<jdouble>(1LL << 53));
}

} // namespace java::util
