// Nokia's Sound: its traces (all in the class-open frame of the debug log) with the log on and
// off, the gain it keeps, and the fixed answers of a player that plays nothing.
#include "vendor/nokia/sound.h"

#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::nokia::mid::sound::Sound;
using java::lang::Array;
using vendor_test::DebugLog;

namespace {

// Every traced operation once, in order.
void playThrough(Sound& sound) {
    sound.play(3);
    sound.stop();
    sound.resume();
    sound.setGain(-5);
    sound.release();
}

TEST(NokiaSound, TracesEveryCallWithTheLogOn) {
    DebugLog log(true);
    Sound sound(Array<jbyte>{1, 2, 3}, 1);
    playThrough(sound);
    Sound tone(440, 100);
    tone.init(880, 50);
    tone.init(Array<jbyte>{4}, Sound::FORMAT_WAV);
    tone.setSoundListener(nullptr);
    // The class's own line comes first in a fresh process; drop it to be independent of order.
    std::erase(log.lines, "[EMU class Opened: com.nokia.mid.sound.Sound]");
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[EMU class Opened: Nokia Sound created from byte[], type:1]",
                             "[EMU class Opened: Nokia Sound.play() loop:3]",
                             "[EMU class Opened: Nokia Sound.stop()]",
                             "[EMU class Opened: Nokia Sound.resume()]",
                             "[EMU class Opened: Nokia Sound.setGain(-5)]",
                             "[EMU class Opened: Nokia Sound.release()]",
                         }));
}

TEST(NokiaSound, WritesNothingWithTheLogOff) {
    DebugLog log(false);
    Sound sound(Array<jbyte>{1, 2, 3}, 1);
    playThrough(sound);
    EXPECT_TRUE(log.lines.empty());
}

TEST(NokiaSound, KeepsAnyGainAndReportsAFixedState) {
    Sound sound(440, 100);
    EXPECT_EQ(sound.getGain(), 100);
    EXPECT_EQ(Sound(nullptr, 0).getGain(), 100);
    EXPECT_EQ(sound.getState(), 0);
    playThrough(sound);
    EXPECT_EQ(sound.getGain(), -5);
    sound.setGain(1000);
    EXPECT_EQ(sound.getGain(), 1000);
    EXPECT_EQ(sound.getState(), 0);
}

TEST(NokiaSound, ClassQueriesAndConstants) {
    EXPECT_EQ(Sound::getConcurrentSoundCount(Sound::FORMAT_TONE), 0);
    EXPECT_EQ(Sound::getConcurrentSoundCount(Sound::FORMAT_WAV), 0);
    EXPECT_TRUE(Sound::getSupportedFormats().isNull());
    EXPECT_EQ(Sound::FORMAT_TONE, 1);
    EXPECT_EQ(Sound::FORMAT_WAV, 5);
    EXPECT_EQ(Sound::SOUND_PLAYING, 0);
    EXPECT_EQ(Sound::SOUND_STOPPED, 1);
    EXPECT_EQ(Sound::SOUND_UNINITIALIZED, 3);
}

TEST(NokiaSoundDeathTest, OpensItsClassOnce) {
    vendor_test::expectClassOpenedOnce("com.nokia.mid.sound.Sound",
                                       [] { Sound::getConcurrentSoundCount(1); });
}

} // namespace
