// Nokia's DeviceControl: lights and vibration are accepted silently; only the class's own
// trace reaches the debug log.
#include "vendor/nokia/ui/DeviceControl.h"

#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::nokia::mid::ui::DeviceControl;
using vendor_test::DebugLog;

namespace {

void useEverything() {
    DeviceControl::setLights(0, 100);
    DeviceControl::flashLights(500);
    DeviceControl::startVibra(80, 1000);
    DeviceControl::stopVibra();
}

TEST(DeviceControl, WritesAtMostItsClassTraceWithTheLogOn) {
    DebugLog log(true);
    useEverything();
    // The class trace appears once per process, so an earlier test may have used it up already.
    // Removing it if present makes the result independent of test order.
    std::erase(log.lines, "[EMU class Opened: com.nokia.mid.ui.DeviceControl]");
    EXPECT_TRUE(log.lines.empty());
}

TEST(DeviceControl, WritesNothingWithTheLogOff) {
    DebugLog log(false);
    useEverything();
    EXPECT_TRUE(log.lines.empty());
}

// The DeathTest ending makes GoogleTest run this suite ahead of the ordinary ones.
TEST(DeviceControlDeathTest, OpensItsClassOnce) {
    vendor_test::expectClassOpenedOnce("com.nokia.mid.ui.DeviceControl",
                                       [] { DeviceControl::stopVibra(); });
}

} // namespace
