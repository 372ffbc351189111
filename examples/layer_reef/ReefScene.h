// Layer Reef's screen: a diver sprite swims over a tiled reef, steered by the key states
// (left and right), and picks up the pearl it touches; the view window follows the diver.
// Escape (the left soft key) ends the MIDlet.
#pragma once

#include "core/MidpConfig.h"
#include "midp/lcdui/game.h"
#include "midp/midlet.h"

#include <memory>

static_assert(kxemu::MidpConfig::KXCompleteMidp,
              "Layer Reef needs KorvexEmu built with -DKX_COMPLETE_MIDP=ON");

class ReefScene : public javax::microedition::lcdui::game::GameCanvas, public java::lang::Runnable {
public:
    // World and picture sizes, in pixels.
    static constexpr jint TILE = 8;
    static constexpr jint WORLD_COLUMNS = 30;
    static constexpr jint WORLD_ROWS = 26;
    static constexpr jint SAND_ROWS = 4;
    static constexpr jint DIVER_START_X = 20;
    static constexpr jint SWIM_Y = 100;
    static constexpr jint PEARL_X = 120;
    static constexpr jint DIVER_SPEED = 2;

    explicit ReefScene(javax::microedition::midlet::MIDlet* midlet);

    void run() override;
    void keyPressed(jint keyCode) override;

private:
    javax::microedition::midlet::MIDlet* m_midlet;
    std::shared_ptr<javax::microedition::lcdui::game::TiledLayer> m_reef;
    std::shared_ptr<javax::microedition::lcdui::game::Sprite> m_diver;
    std::shared_ptr<javax::microedition::lcdui::game::Sprite> m_pearl;
    javax::microedition::lcdui::game::LayerManager m_layers;
    jint m_seaweed = 0;
    jint m_ticks = 0;

    void step();
    void buildReef();
};
