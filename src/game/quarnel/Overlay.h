// The 2D lettering over the Quarnel scene in the handset's bitmap fonts: the showcase's name
// and the frame rate along the top, the controls along the bottom, and a message in the
// middle when the scene could not be loaded.
#pragma once

#include "midp/lcdui/Font.h"
#include "midp/lcdui/Graphics.h"

#include <vector>

class Overlay {
public:
    static constexpr jint NAME_COLOUR = 0xFFD23C;
    static constexpr jint RATE_COLOUR = 0x9CF0FF;
    static constexpr jint HINT_COLOUR = 0xE8F4FF;
    static constexpr jint PROBLEM_COLOUR = 0xFF6A5A;
    static constexpr jint SHADOW_COLOUR = 0x06141E;
    static constexpr jint MARGIN = 3;

    static const char* const NAME;
    static const char* const HINT;

    // The name, `framesPerSecond` and the hint on a screen of width x height pixels.
    void paint(javax::microedition::lcdui::Graphics& g, jint width, jint height,
               jint framesPerSecond) const;
    // `problem` in the middle of a dark screen, with the name above it.
    void paintProblem(javax::microedition::lcdui::Graphics& g, jint width, jint height,
                      const java::lang::String& problem) const;

    // `text` broken at blanks into lines no wider than `width` in `font` (a word wider than
    // that stands alone on its line).
    static std::vector<java::lang::String> linesOf(const java::lang::String& text,
                                                   const javax::microedition::lcdui::Font& font,
                                                   jint width);
};
