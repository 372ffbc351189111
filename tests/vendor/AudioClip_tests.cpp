// Samsung's AudioClip: unsupported, every call accepted without a trace; Samsung's type values.
#include "vendor/samsung/util/AudioClip.h"

#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::samsung::util::AudioClip;
using vendor_test::DebugLog;

namespace {

TEST(AudioClip, IsUnsupportedAndSilentWithTheLogOnOrOff) {
    // Covers both states of the log, since a stub that logs its calls would stay quiet with the
    // log off.
    for (bool on : {true, false}) {
        DebugLog log(on);
        EXPECT_FALSE(AudioClip::isSupported());
        AudioClip named(AudioClip::TYPE_MIDI, "/missing.mid");
        // The range is deliberately impossible: offset 5 and length 100 in an array of two bytes.
        // Together with the missing file and the null data, it shows that the constructors accept
        // bad arguments without an exception.
        AudioClip bytes(AudioClip::TYPE_MMF, java::lang::Array<jbyte>{1, 2}, 5, 100);
        AudioClip none(AudioClip::TYPE_MP3, nullptr, 0, 0);
        for (AudioClip* clip : {&named, &bytes, &none}) {
            clip->play(2, 5);
            clip->pause();
            clip->resume();
            clip->stop();
        }
        EXPECT_TRUE(log.lines.empty()) << "log " << (on ? "on" : "off");
    }
}

TEST(AudioClip, TypesAreSamsungsValues) {
    EXPECT_EQ(AudioClip::TYPE_MMF, 1);
    EXPECT_EQ(AudioClip::TYPE_MP3, 2);
    EXPECT_EQ(AudioClip::TYPE_MIDI, 3);
}

} // namespace
