#include "midp/midlet/MIDlet.h"

#include "core/EmulatorState.h"
#include "platform/process/private/Process.h"

namespace javax::microedition::midlet {

MIDlet::MIDlet() {
    currentMIDlet = this;
}

MIDlet::~MIDlet() {
    MIDlet* self = this;
    currentMIDlet.compare_exchange_strong(self, nullptr);
}

void MIDlet::notifyDestroyed() {
    kxemu::EmulatorState::emuForceExit = true;
}

java::lang::String MIDlet::getAppProperty(const java::lang::String&) {
    return nullptr;
}

jint MIDlet::checkPermission(const java::lang::String&) {
    return 0;
}

bool MIDlet::platformRequest(const java::lang::String& url) {
    if (url.isNull() || url.indexOf("_error_") >= 0) {
        return false;
    }
    // The URL is one argument of the desktop's opener: no shell ever parses it, so nothing
    // in it can change what runs.
    kxemu::platform::startDetached({"xdg-open", url.toStdString()});
    return false;
}

} // namespace javax::microedition::midlet
