// Counts the frames shown and gives their rate over the last whole second, the figure the
// overlay shows.
#pragma once

#include "java/lang.h"

class FrameRate {
public:
    // One frame was shown at `nowMillis`.
    void frameShown(jlong nowMillis);
    // Frames shown in the last whole second; 0 until a second has passed.
    jint perSecond() const { return m_perSecond; }

private:
    static constexpr jlong WINDOW_MILLIS = 1000;

    bool m_started = false;
    jlong m_windowStart = 0;
    jint m_frames = 0;
    jint m_perSecond = 0;
};
