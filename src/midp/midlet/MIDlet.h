// javax.microedition.midlet.MIDlet: the game's application class. The host constructs it by
// class name (KX_MIDLET), calls startApp once on the emulator thread, and destroyApp(true)
// when the window is closed; pauseApp is never called.
#pragma once

#include "java/lang.h"

#include <atomic>

namespace javax::microedition::midlet {

class MIDlet {
public:
    MIDlet();
    virtual ~MIDlet();
    MIDlet(const MIDlet&) = delete;
    MIDlet& operator=(const MIDlet&) = delete;

    // The MIDlet constructed last.
    static inline std::atomic<MIDlet*> currentMIDlet{nullptr};

    // Ends the run: the host's main loop stops and the program exits with status 0. Called
    // while startApp is still running, it is forgotten once startApp returns.
    void notifyDestroyed();
    void notifyPaused() {}
    void resumeRequest() {}
    // No attributes are available.
    java::lang::String getAppProperty(const java::lang::String& key);
    jint checkPermission(const java::lang::String& permission);
    // Opens `url` with the desktop's default handler; always returns false (the MIDlet need
    // not exit). A URL containing "_error_" opens nothing.
    bool platformRequest(const java::lang::String& url);

protected:
    virtual void startApp() = 0;
    virtual void pauseApp() = 0;
    virtual void destroyApp(bool unconditional) = 0;

private:
    friend class MIDletHost;
};

// The host's way into the lifecycle methods the MIDlet keeps protected.
class MIDletHost {
public:
    static void startApp(MIDlet& midlet) { midlet.startApp(); }
    static void destroyApp(MIDlet& midlet, bool unconditional) { midlet.destroyApp(unconditional); }
};

} // namespace javax::microedition::midlet
