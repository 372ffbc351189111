/*
 * Animates one pearl in an endless loop: each pass advances the shared x position, repaints the
 * whole screen and flushes it. Pointer events write the same position, which is why it is atomic,
 * while key events only play the sound or end the MIDlet.
 */
#include "ReefCanvas.h"

#include "host/Emulator.h"
#include "java/io.h"
#include "vendor/nokia/ui.h"

using com::nokia::mid::ui::DirectGraphics;
using com::nokia::mid::ui::DirectUtils;
using java::lang::String;
using java::lang::Thread;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::media::Manager;

ReefCanvas::ReefCanvas(javax::microedition::midlet::MIDlet* midlet, jint launches)
    : DesktopGameCanvas(false), m_midlet(midlet), m_launches(launches),
      m_pearl(Image::createImage("/pearl.png")) {
    auto stream = std::make_shared<java::io::ByteArrayInputStream>(
        kxemu::Emulator::loadResource("/ping.wav"));
    m_ping = Manager::createPlayer(stream, "audio/wav");
}

void ReefCanvas::run() {
    for (;;) {
        // The remainder wraps the pearl to the left edge: on a screen 240 wide, 238 + 2 gives 0.
        m_x = (m_x + 2) % getWidth();
        draw(getGraphics());
        flushGraphics();
        Thread::sleep(20);
    }
}

void ReefCanvas::draw(const std::shared_ptr<Graphics>& g) {
    g->setColor(0x0B2A4A);
    // Filling the whole screen covers the previous frame; without it the pearl would leave a
    // trail.
    g->fillRect(0, 0, getWidth(), getHeight());
    g->setFont(Font::getFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE));
    g->setColor(0xFFD23C);
    g->drawString("Hello Reef", getWidth() / 2, 40, Graphics::TOP | Graphics::HCENTER);
    g->setFont(Font::getFont(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_SMALL));
    g->setColor(0xFFFFFF);
    g->drawString("Launch " + String::valueOf(m_launches), getWidth() / 2, 80,
                  Graphics::TOP | Graphics::HCENTER);
    g->drawImage(m_pearl, m_x, getHeight() / 2, Graphics::VCENTER | Graphics::HCENTER);
    // Nokia's extension: the pearl's reflection upside down below it, and translucent sand.
    auto dg = DirectUtils::getDirectGraphics(g);
    // Anchor 0 means the top left corner, unlike the centred drawing above, so half the picture's
    // width is taken off x. With a pearl 16 high on a screen 320 high, the reflection starts at
    // 168, where the upright pearl ends.
    dg->drawImage(m_pearl, m_x - m_pearl->getWidth() / 2,
                  getHeight() / 2 + m_pearl->getHeight() / 2, 0, DirectGraphics::FLIP_VERTICAL);
    // The top byte of the colour is its alpha: 0x60 is 96 of 255, so the background shows through.
    dg->fillTriangle(0, getHeight(), getWidth() / 2, getHeight() - 24, getWidth(), getHeight(),
                     0x60E0C080);
}

void ReefCanvas::keyPressed(jint keyCode) {
    if (getGameAction(keyCode) == FIRE) {
        try {
            // A sound that cannot play is dropped and the game goes on.
            m_ping->start();
        } catch (const javax::microedition::media::MediaException&) {
        }
    } else if (keyCode == kxemu::Emulator::leftSoftkey) {
        m_midlet->notifyDestroyed();
    }
}

void ReefCanvas::pointerPressed(jint x, jint, bool rightButton) {
    if (!rightButton) {
        m_x = x;
    }
}
