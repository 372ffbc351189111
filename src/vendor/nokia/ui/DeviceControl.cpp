// Nokia's DeviceControl: every operation only opens the class (its trace) and returns.
#include "vendor/nokia/ui/DeviceControl.h"

#include "core/Log.h"
#include "vendor/kxemu/private/ClassOpenTrace.h"

namespace com::nokia::mid::ui {

namespace {
constinit kxemu::ClassOpenTrace g_classOpen{"com.nokia.mid.ui.DeviceControl"};
}

void DeviceControl::setLights(jint, jint) {
    g_classOpen.touch();
}

void DeviceControl::flashLights(jlong) {
    g_classOpen.touch();
}

void DeviceControl::startVibra(jint, jlong) {
    g_classOpen.touch();
}

void DeviceControl::stopVibra() {
    g_classOpen.touch();
}

} // namespace com::nokia::mid::ui
