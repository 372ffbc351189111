// Keeps a game loop at a steady frame rate: after each frame, wait() sleeps until the next
// frame is due. Shared by the compiled-in MIDlets' loops.
#pragma once

#include "java/lang.h"

class FramePacer {
public:
    explicit FramePacer(jint framesPerSecond);

    // Sleeps until the next frame is due. A frame that came late is made up by shorter waits
    // after it, but a loop that fell far behind (the machine was busy) starts counting afresh
    // rather than rushing.
    void wait();
    // Starts counting afresh from now (after a pause of the loop).
    void restart();

private:
    static constexpr jlong CATCH_UP_FRAMES = 6;

    jlong m_nanosPerFrame;
    jlong m_deadline;
};
