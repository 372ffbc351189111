#include "midp/midlet/MIDlet.h"

#include "core/EmulatorState.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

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
    std::string opener = "xdg-open";
    std::string target = url.toStdString();
    char* argv[] = {opener.data(), target.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0) {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    }
    return false;
}

} // namespace javax::microedition::midlet
