// Samsung's LCDLight: no backlight on a desktop, reported unsupported, switched silently.
#include "vendor/samsung/util/LCDLight.h"

#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::samsung::util::LCDLight;

namespace {

TEST(LCDLight, IsUnsupportedAndSilentWithTheLogOnOrOff) {
    for (bool on : {true, false}) {
        vendor_test::DebugLog log(on);
        EXPECT_FALSE(LCDLight::isSupported());
        LCDLight::on(1000);
        LCDLight::off();
        EXPECT_TRUE(log.lines.empty());
    }
}

} // namespace
