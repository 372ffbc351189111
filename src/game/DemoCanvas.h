// The demo's screen: a few coloured rectangles bouncing around, drawn by a game loop on its
// own thread, so the host's frame loop can be seen working until the real game lands.
#pragma once

#include "midp/lcdui/game.h"

#include <array>

class DemoCanvas : public javax::microedition::lcdui::game::GameCanvas {
public:
    DemoCanvas();
    // Starts the game loop thread.
    void start();

private:
    struct Box {
        jint x, y, dx, dy, size, colour;
    };
    std::array<Box, 4> m_boxes{};

    void loop();
    void step();
    void draw();
};
