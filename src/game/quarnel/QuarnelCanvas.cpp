/*
 * Runs the showcase's frame loop and feeds it input: the event methods record keys and pointer in
 * m_input, and drawFrame takes them once per frame when there is a scene. Each turn reads the
 * clock, draws, flushes, counts the frame and then waits for the pacer.
 */
#include "game/quarnel/QuarnelCanvas.h"

#include "game/FramePacer.h"

using java::lang::String;
using java::lang::System;
using java::lang::Thread;
using javax::microedition::lcdui::Graphics;

QuarnelCanvas::QuarnelCanvas(std::shared_ptr<ReefScene> scene, String problem)
    : GameCanvas(false), m_scene(std::move(scene)), m_problem(std::move(problem)) {}

void QuarnelCanvas::start() {
    // The thread holds a plain this and loop has no way out, so the canvas must stay alive as long
    // as the thread runs.
    m_thread = std::make_shared<Thread>([this] { loop(); });
    m_thread->setName("Quarnel");
    m_thread->start();
}

void QuarnelCanvas::loop() {
    FramePacer pacer(FRAMES_PER_SECOND);
    const jlong start = System::currentTimeMillis();
    for (;;) {
        const jlong now = System::currentTimeMillis();
        if (const std::shared_ptr<Graphics> g = getGraphics()) {
            // Time since the loop began, because the clock's own milliseconds would not fit a
            // 32-bit jint.
            drawFrame(g, static_cast<jint>(now - start));
        }
        flushGraphics();
        m_frameRate.frameShown(now);
        pacer.wait();
    }
}

void QuarnelCanvas::drawFrame(const std::shared_ptr<Graphics>& g, jint worldTime) {
    const jint width = getWidth();
    const jint height = getHeight();
    if (!m_scene) {
        m_overlay.paintProblem(*g, width, height, m_problem);
        return;
    }
    // Steering comes first so this frame already shows the input; the overlay comes last, or the
    // scene would cover it.
    m_scene->steer(m_input.take());
    m_scene->draw(g, worldTime, width, height);
    m_overlay.paint(*g, width, height, m_frameRate.perSecond());
}

void QuarnelCanvas::keyPressed(jint keyCode) {
    m_input.press(GameInput::phoneButtons(getGameAction(keyCode), keyCode));
}

void QuarnelCanvas::keyReleased(jint keyCode) {
    m_input.release(GameInput::phoneButtons(getGameAction(keyCode), keyCode));
}

void QuarnelCanvas::pointerPressed(jint x, jint y) {
    m_input.pointerPressed(x, y, false);
}

void QuarnelCanvas::pointerReleased(jint x, jint y) {
    m_input.pointerReleased(x, y, false);
}

void QuarnelCanvas::pointerDragged(jint x, jint y) {
    m_input.pointerDragged(x, y);
}

void QuarnelCanvas::hideNotify() {
    m_input.releaseAll();
}
