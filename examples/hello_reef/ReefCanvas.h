// Hello Reef's screen: a desktop game canvas whose own thread (it is the thread's Runnable)
// moves a pearl, draws through getGraphics() and flushes; OK plays a sound, the left soft key
// ends the MIDlet, a left click puts the pearl where the pointer is.
#pragma once

#include "midp/lcdui.h"
#include "midp/media.h"
#include "midp/midlet.h"
#include "vendor/kxemu/DesktopGameCanvas.h"

#include <atomic>
#include <memory>

class ReefCanvas : public kxemu::DesktopGameCanvas, public java::lang::Runnable {
public:
    ReefCanvas(javax::microedition::midlet::MIDlet* midlet, jint launches);

    void run() override;
    void keyPressed(jint keyCode) override;

    // The desktop mouse: a left press moves the pearl; the rest is not used.
    void pointerPressed(jint x, jint y, bool rightButton) override;
    void pointerReleased(jint, jint, bool) override {}
    void mouseButtonPressed(jint, jint, jint) override {}
    void mouseButtonReleased(jint, jint, jint) override {}
    void mouseDragged(jint, jint) override {}
    void mouseMoved(jint, jint) override {}
    void wheelScrolled(jint, jint, bool) override {}

private:
    javax::microedition::midlet::MIDlet* m_midlet;
    jint m_launches;
    std::shared_ptr<javax::microedition::lcdui::Image> m_pearl;
    std::shared_ptr<javax::microedition::media::Player> m_ping;
    std::atomic<jint> m_x{0};

    void draw(const std::shared_ptr<javax::microedition::lcdui::Graphics>& g);
};
