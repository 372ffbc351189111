/*
 * Draws the showcase's text onto the frame, either over the finished scene or as a full-screen
 * message in its place. Both paint methods first set the clip to the full screen, so a narrower
 * one left by earlier drawing cannot cut the text. paintProblem gets its rows from linesOf,
 * measured in the same font it draws them with.
 */
#include "game/quarnel/Overlay.h"

#include "game/Lettering.h"

using java::lang::String;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;

const char* const Overlay::NAME = "QUARNEL";
const char* const Overlay::HINT = "4/6 turn, 2/8 zoom, drag, 5 reset";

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
    // The anchors sit 4 pixels either side of the middle: at height 320 the name ends at 156 and
    // the message starts at 164.
    Lettering::shadowed(g, NAME, width / 2, height / 2 - 4, Graphics::BOTTOM | Graphics::HCENTER,
                        NAME_COLOUR, SHADOW_COLOUR);
    const std::shared_ptr<Font> font = Lettering::small();
    g.setFont(font);
    jint y = height / 2 + 4;
    for (const String& line : linesOf(problem, *font, width - 2 * MARGIN)) {
        Lettering::shadowed(g, line, width / 2, y, Graphics::TOP | Graphics::HCENTER,
                            PROBLEM_COLOUR, SHADOW_COLOUR);
        y += font->getHeight();
    }
}

std::vector<String> Overlay::linesOf(const String& text, const Font& font, jint width) {
    std::vector<String> lines;
    String line = "";
    jint start = 0;
    while (start < text.length()) {
        jint end = text.indexOf(u' ', start);
        if (end < 0) {
            end = text.length();
        }
        const String word = text.substring(start, end);
        // Lines are filled greedily: with words 40 wide, blanks 5 wide and a width of 100, two
        // words take 85 and a third would need 130, so it starts the next line.
        const String longer = line.length() == 0 ? word : line + " " + word;
        if (line.length() > 0 && font.stringWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        // Steps over the blank; after the last word this passes the text's length and ends the
        // loop.
        start = end + 1;
    }
    if (line.length() > 0) {
        lines.push_back(line);
    }
    return lines;
}
