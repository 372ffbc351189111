/*
 * Adds a fixed step to a running deadline instead of sleeping a fixed time, so the loop's own work
 * does not lengthen the frame.
 */
#include "game/FramePacer.h"

using java::lang::System;
using java::lang::Thread;

FramePacer::FramePacer(jint framesPerSecond)
    : m_nanosPerFrame(1'000'000'000LL / framesPerSecond), m_deadline(System::nanoTime()) {}

void FramePacer::wait() {
    m_deadline += m_nanosPerFrame;
    const jlong now = System::nanoTime();
    if (m_deadline > now) {
        // Rounded down to whole milliseconds; the deadline itself keeps the fraction.
        Thread::sleep((m_deadline - now) / 1'000'000);
    } else if (now - m_deadline > CATCH_UP_FRAMES * m_nanosPerFrame) {
        m_deadline = now;
    }
}

void FramePacer::restart() {
    m_deadline = System::nanoTime();
}
