// Draws the sea of Coral Leap: the water and its kelp walls (which scroll slower than the
// ledges, for depth), the sea floor, the ledges with their cracks, pearls, bubbles, shards
// and the fish.
#pragma once

#include "game/Art.h"
#include "game/Reef.h"
#include "midp/lcdui.h"

#include <memory>

class ReefPainter {
public:
    explicit ReefPainter(std::shared_ptr<Art> art);

    // The whole round as the camera sees it; `ticks` drives the animations.
    void paint(javax::microedition::lcdui::Graphics& g, const Reef& reef, jint ticks) const;
    // The sea without a round (title and score screens): water, kelp drifting by with the
    // ticks, and the sea floor.
    void paintBackdrop(javax::microedition::lcdui::Graphics& g, jint width, jint height,
                       jint ticks) const;
    // The fish with its underside at (x, y).
    void paintFish(javax::microedition::lcdui::Graphics& g, jint x, jint y, jint frame,
                   bool facingLeft) const;

private:
    std::shared_ptr<Art> m_art;

    void paintWater(javax::microedition::lcdui::Graphics& g, jint width, jint height,
                    jint scroll) const;
    void paintSeabed(javax::microedition::lcdui::Graphics& g, jint width, jint top) const;
    void paintLedge(javax::microedition::lcdui::Graphics& g, const Ledge& ledge, jint y) const;
};
