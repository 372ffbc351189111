// The pictures of Coral Leap, decoded once from the packaged PNG files (drawn by
// tools/artgen/make_art.py), and the translucent cards made from ARGB arrays in any size.
#pragma once

#include "midp/lcdui/Image.h"

#include <memory>

struct Art {
    // Loads every picture. Throws IOException when one is missing or does not decode.
    Art();

    std::shared_ptr<javax::microedition::lcdui::Image> fish;   // frames 24x24 in a row
    std::shared_ptr<javax::microedition::lcdui::Image> coral;  // ledge tiles, 16x16
    std::shared_ptr<javax::microedition::lcdui::Image> bubble; // 8x8
    std::shared_ptr<javax::microedition::lcdui::Image> pearl;  // 14x14
    std::shared_ptr<javax::microedition::lcdui::Image> water;  // the sea, one screen
    std::shared_ptr<javax::microedition::lcdui::Image> kelp;   // the left wall, repeats upwards
    std::shared_ptr<javax::microedition::lcdui::Image> seabed; // the floor of the first screen
    std::shared_ptr<javax::microedition::lcdui::Image> icon;   // the MIDlet's icon

    // A width x height card of one see-through ARGB colour with soft one-pixel corners, as
    // behind the menu, the tables and the score line.
    static std::shared_ptr<javax::microedition::lcdui::Image>
    translucentCard(jint width, jint height, jint argb);

    static constexpr jint FISH_FRAME = 24;
    static constexpr jint FISH_DIZZY_FRAME = 2;
    static constexpr jint STRIP_HEIGHT = 22;
};
