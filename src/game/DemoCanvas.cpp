/*
 * Bounces four coloured squares around the canvas. start() launches a thread that moves the boxes,
 * paints background and boxes, flushes the frame and sleeps, without end. The canvas size is read
 * afresh in each pass, so the walls follow it.
 */
#include "game/DemoCanvas.h"

#include "midp/lcdui.h"

#include <algorithm>

using java::lang::Thread;

namespace {

constexpr jint kFrameMillis = 16;
constexpr jint kBackground = 0x0B2A4A;

} // namespace

DemoCanvas::DemoCanvas() : GameCanvas(false) {
    const jint width = getWidth();
    const jint height = getHeight();
    // An eighth of the shorter side, at least 4: a 240 x 320 canvas gives 30, and the boxes
    // measure 30, 45, 17 and 30.
    const jint size = std::max(std::min(width, height) / 8, 4);
    m_boxes = {{{width / 5, height / 4, 2, 3, size, 0xFF6F3C},
                {width / 2, height / 3, -3, 2, size * 3 / 2, 0x3CC6FF},
                {width / 3, height / 2, 3, -2, size / 2 + 2, 0xFFD23C},
                {width * 2 / 3, height * 2 / 3, -2, -3, size, 0x7CFF6F}}};
}

void DemoCanvas::start() {
    std::make_shared<Thread>([this] { loop(); })->start();
}

void DemoCanvas::loop() {
    for (;;) {
        step();
        draw();
        flushGraphics();
        Thread::sleep(kFrameMillis);
    }
}

void DemoCanvas::step() {
    const jint width = getWidth();
    const jint height = getHeight();
    for (Box& box : m_boxes) {
        box.x += box.dx;
        box.y += box.dy;
        if (box.x < 0 || box.x + box.size > width) {
            box.dx = -box.dx;
            // Moving the box back inside stops it from turning round again next frame: at width
            // 240 and size 30, x = 211 becomes 210. The max keeps the upper bound from going below
            // 0, which std::clamp does not allow.
            box.x = std::clamp(box.x, 0, std::max(width - box.size, 0));
        }
        if (box.y < 0 || box.y + box.size > height) {
            box.dy = -box.dy;
            box.y = std::clamp(box.y, 0, std::max(height - box.size, 0));
        }
    }
}

void DemoCanvas::draw() {
    std::shared_ptr<javax::microedition::lcdui::Graphics> g = getGraphics();
    g->setColor(kBackground);
    g->fillRect(0, 0, getWidth(), getHeight());
    for (const Box& box : m_boxes) {
        g->setColor(box.colour);
        g->fillRect(box.x, box.y, box.size, box.size);
    }
}
