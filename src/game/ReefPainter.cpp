/*
 * Draws a Reef back to front: water and kelp, ledges, pearls, shards, fish, bubbles, sea floor,
 * where later pictures cover earlier ones. World positions become screen positions by subtracting
 * the camera, and the Reef is only read. paintBackdrop() uses the same water and sea floor without
 * a Reef, moved by the tick count alone.
 */
#include "game/ReefPainter.h"

#include "midp/lcdui/game.h"

#include <cmath>

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::game::Sprite;

namespace {

constexpr jint kTopLeft = Graphics::TOP | Graphics::LEFT;
constexpr jint kCentre = Graphics::HCENTER | Graphics::VCENTER;
// The colour at the bottom of water.png.
constexpr jint kDeepWater = 0x061C54;
// The fish picture's underside lies this far below its top edge.
constexpr jint kFishUnderside = 20;

// Rounds to the nearest pixel on both sides of zero; a plain cast would cut towards zero and shift
// negative positions the other way.
jint round(jfloat value) {
    return static_cast<jint>(std::lround(value));
}

} // namespace

ReefPainter::ReefPainter(std::shared_ptr<Art> art) : m_art(std::move(art)) {}

void ReefPainter::paint(Graphics& g, const Reef& reef, jint ticks) const {
    const jfloat camera = reef.cameraY();
    const jint cameraY = round(camera);
    // Half the camera's movement makes the kelp scroll slower than the ledges and look further
    // away. The camera's y falls during the climb, so -100 gives a scroll of 50 downwards.
    paintWater(g, reef.width(), reef.height(), -cameraY / 2);
    for (const Ledge& ledge : reef.ledges()) {
        paintLedge(g, ledge, round(ledge.y - camera));
    }
    for (const Pearl& pearl : reef.pearls()) {
        // pearl.x shifts the phase, so pearls at different places bob out of step, by up to 2
        // pixels.
        const jint bob = round(2.0f * std::sin(static_cast<jfloat>(ticks) * 0.08f + pearl.x));
        g.drawImage(m_art->pearl, round(pearl.x), round(pearl.y - camera) + bob, kCentre);
    }
    for (const Shard& shard : reef.shards()) {
        g.drawRegion(m_art->coral, shard.tileX, shard.tileY, Reef::TILE / 2, Reef::TILE / 2,
                     Sprite::TRANS_NONE, round(shard.x), round(shard.y - camera), kTopLeft);
    }
    const Fish& fish = reef.fish();
    // Two swimming frames alternate every 4 ticks while rising and every 8 otherwise.
    const jint frame = reef.over() ? Art::FISH_DIZZY_FRAME : (ticks / (fish.vy < 0 ? 4 : 8)) % 2;
    paintFish(g, round(fish.x), round(fish.y - camera), frame, fish.facingLeft);
    for (const Bubble& bubble : reef.bubbles()) {
        g.drawImage(m_art->bubble, round(bubble.x), round(bubble.y - camera), kCentre);
    }
    const jint seabedTop = round(reef.seabedY() - camera);
    // Skipped once the climb has moved the sea floor below the screen.
    if (seabedTop < reef.height()) {
        paintSeabed(g, reef.width(), seabedTop);
    }
}

void ReefPainter::paintBackdrop(Graphics& g, jint width, jint height, jint ticks) const {
    paintWater(g, width, height, ticks / 3);
    // At width 240 the lanes lie at 15, 45 and so on up to 225.
    for (jint i = 0; i < 8; ++i) {
        // Bubbles rising on fixed lanes, each at its own speed.
        const jint lane = (i * 2 + 1) * width / 16;
        const jint speed = 1 + i % 3;
        // y runs from height up to -15 and starts again, so a bubble leaves the top before it
        // returns. i * 71 staggers the lanes.
        const jint y = height - (ticks * speed / 2 + i * 71) % (height + 16);
        const jint sway = round(3.0f * std::sin(static_cast<jfloat>(y) * 0.07f + i));
        g.drawImage(m_art->bubble, lane + sway, y, kCentre);
    }
    paintSeabed(g, width, height - m_art->seabed->getHeight());
}

void ReefPainter::paintFish(Graphics& g, jint x, jint y, jint frame, bool facingLeft) const {
    // Shifted up so that the picture's underside, not its top, lies at y, matching the point that
    // lands on a ledge.
    g.drawRegion(m_art->fish, frame * Art::FISH_FRAME, 0, Art::FISH_FRAME, Art::FISH_FRAME,
                 facingLeft ? Sprite::TRANS_MIRROR : Sprite::TRANS_NONE, x, y - kFishUnderside,
                 Graphics::TOP | Graphics::HCENTER);
}

void ReefPainter::paintWater(Graphics& g, jint width, jint height, jint scroll) const {
    // The pictures are one phone screen in size; a larger screen repeats the water side by
    // side, every other copy mirrored so that no seam shows, and continues its deep blue below.
    const jint waterWidth = m_art->water->getWidth();
    const jint waterHeight = m_art->water->getHeight();
    for (jint x = 0, copy = 0; x < width; x += waterWidth, ++copy) {
        g.drawRegion(m_art->water, 0, 0, waterWidth, waterHeight,
                     copy % 2 == 0 ? Sprite::TRANS_NONE : Sprite::TRANS_MIRROR, x, 0, kTopLeft);
    }
    if (height > waterHeight) {
        g.setColor(kDeepWater);
        g.fillRect(0, waterHeight, width, height - waterHeight);
    }
    const jint wallWidth = m_art->kelp->getWidth();
    const jint wallHeight = m_art->kelp->getHeight();
    // % keeps the sign of scroll, so the second step brings it into range: with a height of 100,
    // -30 gives 70.
    const jint offset = ((scroll % wallHeight) + wallHeight) % wallHeight;
    // Starts one picture higher, at -30 in that example, so no gap opens at the top.
    for (jint y = offset - wallHeight; y < height; y += wallHeight) {
        g.drawImage(m_art->kelp, 0, y, kTopLeft);
        g.drawRegion(m_art->kelp, 0, 0, wallWidth, wallHeight, Sprite::TRANS_MIRROR,
                     width - wallWidth, y, kTopLeft);
    }
}

void ReefPainter::paintSeabed(Graphics& g, jint width, jint top) const {
    for (jint x = 0; x < width; x += m_art->seabed->getWidth()) {
        g.drawImage(m_art->seabed, x, top, kTopLeft);
    }
}

void ReefPainter::paintLedge(Graphics& g, const Ledge& ledge, jint y) const {
    // A fresh ledge has stage 0, one with a single bounce left stage 2. The sheet holds three rows
    // per kind, so kind 1 with 2 bounces left uses row 1 * 3 + 1 = 4.
    const jint stage = Reef::BOUNCES_PER_LEDGE - ledge.bouncesLeft;
    const jint row = static_cast<jint>(ledge.kind) * Reef::BOUNCES_PER_LEDGE + stage;
    const jint x = round(ledge.x);
    for (jint tile = 0; tile < ledge.tiles; ++tile) {
        // Left end, right end or middle piece; crumble() picks its columns the same way, so the
        // shards match.
        const jint column = tile == 0 ? 0 : (tile == ledge.tiles - 1 ? 2 : 1);
        g.drawRegion(m_art->coral, column * Reef::TILE, row * Reef::TILE, Reef::TILE, Reef::TILE,
                     Sprite::TRANS_NONE, x + tile * Reef::TILE, y, kTopLeft);
    }
}
