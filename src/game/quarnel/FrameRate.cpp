/*
 * Averages frames over windows of at least 1000 ms, opened by an uncounted first frame: 61 frames
 * in 1010 ms give 60.
 */
#include "game/quarnel/FrameRate.h"

void FrameRate::frameShown(jlong nowMillis) {
    if (!m_started) {
        m_started = true;
        m_windowStart = nowMillis;
        return;
    }
    ++m_frames;
    const jlong elapsed = nowMillis - m_windowStart;
    if (elapsed >= WINDOW_MILLIS) {
        m_perSecond = static_cast<jint>(m_frames * WINDOW_MILLIS / elapsed);
        m_frames = 0;
        m_windowStart = nowMillis;
    }
}
