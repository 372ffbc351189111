// The pictures of Coral Leap, decoded once from the packaged PNG files (drawn by
// tools/artgen/make_art.py), and the translucent panels made from ARGB arrays.
#pragma once

#include "midp/lcdui/Image.h"

#include <memory>

struct Art {
    // Loads every picture. Throws IOException when one is missing or does not decode.
    explicit Art(jint screenWidth);

    std::shared_ptr<javax::microedition::lcdui::Image> fish;   // frames 24x24 in a row
    std::shared_ptr<javax::microedition::lcdui::Image> coral;  // ledge tiles, 16x16
    std::shared_ptr<javax::microedition::lcdui::Image> bubble; // 8x8
    std::shared_ptr<javax::microedition::lcdui::Image> pearl;  // 14x14
    std::shared_ptr<javax::microedition::lcdui::Image> water;  // the sea, one screen
    std::shared_ptr<javax::microedition::lcdui::Image> kelp;   // the left wall, repeats upwards
    std::shared_ptr<javax::microedition::lcdui::Image> seabed; // the floor of the first screen
    std::shared_ptr<javax::microedition::lcdui::Image> icon;   // the MIDlet's icon
    // Dark see-through cards behind tables and behind the menu, and a strip behind the
    // score line.
    std::shared_ptr<javax::microedition::lcdui::Image> panel;
    std::shared_ptr<javax::microedition::lcdui::Image> menuCard;
    std::shared_ptr<javax::microedition::lcdui::Image> strip;

    static constexpr jint FISH_FRAME = 24;
    static constexpr jint FISH_DIZZY_FRAME = 2;
    static constexpr jint PANEL_WIDTH = 208;
    static constexpr jint PANEL_HEIGHT = 176;
    static constexpr jint MENU_CARD_WIDTH = 170;
    static constexpr jint MENU_CARD_HEIGHT = 108;
    static constexpr jint STRIP_HEIGHT = 22;
};
