// Hello Reef's screen: a Canvas whose own thread (it is the thread's Runnable) moves a pearl
// and repaints; OK plays a sound, the left soft key ends the MIDlet.
#pragma once

#include "midp/lcdui.h"
#include "midp/media.h"
#include "midp/midlet.h"

#include <atomic>
#include <memory>

class ReefCanvas : public javax::microedition::lcdui::Canvas, public java::lang::Runnable {
public:
    ReefCanvas(javax::microedition::midlet::MIDlet* midlet, jint launches);

    void run() override;
    void paint(std::shared_ptr<javax::microedition::lcdui::Graphics> g) override;
    void keyPressed(jint keyCode) override;

private:
    javax::microedition::midlet::MIDlet* m_midlet;
    jint m_launches;
    std::shared_ptr<javax::microedition::lcdui::Image> m_pearl;
    std::shared_ptr<javax::microedition::media::Player> m_ping;
    std::atomic<jint> m_x{0};
};
