#include "game/quarnel/Overlay.h"

#include "game/Lettering.h"

using java::lang::String;
using javax::microedition::lcdui::Graphics;

const char* const Overlay::NAME = "QUARNEL";
const char* const Overlay::HINT = "arrows turn/zoom, drag orbits, fire resets";

void Overlay::paint(Graphics& g, jint width, jint height, jint framesPerSecond) const {
    g.setClip(0, 0, width, height);
    g.setFont(Lettering::medium());
    Lettering::shadowed(g, NAME, MARGIN, MARGIN, Graphics::TOP | Graphics::LEFT, NAME_COLOUR,
                        SHADOW_COLOUR);
    g.setFont(Lettering::small());
    Lettering::shadowed(g, String::valueOf(framesPerSecond) + " fps", width - MARGIN, MARGIN,
                        Graphics::TOP | Graphics::RIGHT, RATE_COLOUR, SHADOW_COLOUR);
    Lettering::shadowed(g, HINT, width / 2, height - MARGIN, Graphics::BOTTOM | Graphics::HCENTER,
                        HINT_COLOUR, SHADOW_COLOUR);
}

void Overlay::paintProblem(Graphics& g, jint width, jint height, const String& problem) const {
    g.setClip(0, 0, width, height);
    g.setColor(SHADOW_COLOUR);
    g.fillRect(0, 0, width, height);
    g.setFont(Lettering::medium());
    Lettering::shadowed(g, NAME, width / 2, height / 2 - 4, Graphics::BOTTOM | Graphics::HCENTER,
                        NAME_COLOUR, SHADOW_COLOUR);
    g.setFont(Lettering::small());
    Lettering::shadowed(g, problem, width / 2, height / 2 + 4, Graphics::TOP | Graphics::HCENTER,
                        PROBLEM_COLOUR, SHADOW_COLOUR);
}
