// Text for Coral Leap in the handset's bitmap fonts: outlined and shadowed strings that stay
// readable over the busy sea, and the big title lettering, made once by drawing the large
// font into an image and enlarging it pixel by pixel.
#pragma once

#include "midp/lcdui.h"

#include <memory>

class Lettering {
public:
    static std::shared_ptr<javax::microedition::lcdui::Font> small();
    static std::shared_ptr<javax::microedition::lcdui::Font> medium();
    static std::shared_ptr<javax::microedition::lcdui::Font> large();

    // `text` in `colour` with a one-pixel `outline` all round.
    static void outlined(javax::microedition::lcdui::Graphics& g, const java::lang::String& text,
                         jint x, jint y, jint anchor, jint colour, jint outline);
    // `text` in `colour` over its shadow one pixel down and right.
    static void shadowed(javax::microedition::lcdui::Graphics& g, const java::lang::String& text,
                         jint x, jint y, jint anchor, jint colour, jint shadow);

    // `text` in the large bold font, `scale` times enlarged, in `colour` with an `outline`
    // (scaled with it) on a transparent background.
    static std::shared_ptr<javax::microedition::lcdui::Image>
    bigText(const java::lang::String& text, jint colour, jint outline, jint scale);
};
