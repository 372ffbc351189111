// Siemens' game package devices, Light and Sound: accepted silently, with the log on or off.
#include "vendor/siemens/game.h"

#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

namespace {

TEST(SiemensLightAndSound, AreSilentWithTheLogOnOrOff) {
    for (bool on : {true, false}) {
        vendor_test::DebugLog log(on);
        com::siemens::mp::game::Light::setLightOn();
        com::siemens::mp::game::Light::setLightOff();
        com::siemens::mp::game::Sound::playTone(440, 200);
        EXPECT_TRUE(log.lines.empty());
    }
}

} // namespace
