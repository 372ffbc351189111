// The scene's pictures are drawn at start-up into mutable images, so the example needs no
// picture files; every frame steps the world from the key states and flushes it.
#include "ReefScene.h"

#include "host/Emulator.h"
#include "midp/lcdui.h"

#include <algorithm>

using java::lang::Thread;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::LayerManager;
using javax::microedition::lcdui::game::Sprite;
using javax::microedition::lcdui::game::TiledLayer;

namespace {

constexpr jint kWater = 0x1050A0;
constexpr jint kSand = 0xC2A060;
constexpr jint kWeedDark = 0x206020;
constexpr jint kWeedLight = 0x40A040;
constexpr jint kDiver = 0xFF8000;
constexpr jint kPearl = 0xF0F0FF;

// A mutable picture of equal cells, each filled with its colour.
std::shared_ptr<Image> cells(std::initializer_list<jint> colours, jint size) {
    // One row of squares: four colours of size 8 give a picture 32 by 8.
    auto image = Image::createImage(size * static_cast<jint>(colours.size()), size);
    auto g = image->getGraphics();
    jint x = 0;
    for (jint colour : colours) {
        g->setColor(colour);
        g->fillRect(x, 0, size, size);
        x += size;
    }
    return image;
}

} // namespace

// TiledLayer numbers its tiles from 1 in picture order, so the colour list fixes the numbers used
// below: 1 water, 2 sand, 3 and 4 the two weeds. Reordering the colours changes what the reef
// shows.
ReefScene::ReefScene(javax::microedition::midlet::MIDlet* midlet)
    : GameCanvas(true), m_midlet(midlet),
      m_reef(std::make_shared<TiledLayer>(WORLD_COLUMNS, WORLD_ROWS,
                                          cells({kWater, kSand, kWeedDark, kWeedLight}, TILE), TILE,
                                          TILE)),
      m_diver(std::make_shared<Sprite>(cells({kDiver, kDiver}, TILE), TILE, TILE)),
      m_pearl(std::make_shared<Sprite>(cells({kPearl}, 6))) {
    buildReef();
    // Sprite transforms keep the reference pixel in place, so putting it near the middle lets the
    // diver turn on the spot instead of swinging over by its own width.
    m_diver->defineReferencePixel(TILE / 2, TILE / 2);
    m_diver->setRefPixelPosition(DIVER_START_X + TILE / 2, SWIM_Y + TILE / 2);
    m_pearl->setPosition(PEARL_X, SWIM_Y + 1);
    // LayerManager draws the layer appended last furthest back, so the reef must come after both
    // sprites or it would hide them.
    m_layers.append(m_diver);
    m_layers.append(m_pearl);
    m_layers.append(m_reef);
}

void ReefScene::buildReef() {
    m_reef->fillCells(0, 0, WORLD_COLUMNS, WORLD_ROWS - SAND_ROWS, 1);
    // Rows 0 to 21 are water and 22 to 25 sand, so the sand begins at y 176.
    m_reef->fillCells(0, WORLD_ROWS - SAND_ROWS, WORLD_COLUMNS, SAND_ROWS, 2);
    // Seaweed sways between two tiles: one animated tile changes every plant at once.
    m_seaweed = m_reef->createAnimatedTile(3);
    // Plants stand in columns 3, 10, 17 and 24, each two cells high and rooted right above the
    // sand. Their cells hold the animated tile's number, not 3 or 4.
    for (jint column = 3; column < WORLD_COLUMNS; column += 7) {
        m_reef->fillCells(column, WORLD_ROWS - SAND_ROWS - 2, 1, 2, m_seaweed);
    }
}

void ReefScene::run() {
    for (;;) {
        // The step also sets the view window, so it has to come before the paint.
        step();
        auto g = getGraphics();
        m_layers.paint(g, 0, 0);
        flushGraphics();
        Thread::sleep(10);
    }
}

void ReefScene::step() {
    const jint keys = getKeyStates();
    const jint worldWidth = WORLD_COLUMNS * TILE;
    jint dx = 0;
    // Right wins when both keys are held.
    if ((keys & RIGHT_PRESSED) != 0) {
        dx = DIVER_SPEED;
    } else if ((keys & LEFT_PRESSED) != 0) {
        dx = -DIVER_SPEED;
    }
    if (dx != 0) {
        m_diver->setTransform(dx > 0 ? Sprite::TRANS_NONE : Sprite::TRANS_MIRROR);
        m_diver->move(dx, 0);
        // Keeps the whole diver inside the world: 30 columns of 8 make 240 pixels, so x ends at
        // 232.
        m_diver->setPosition(std::clamp(m_diver->getX(), 0, worldWidth - TILE), m_diver->getY());
        m_diver->nextFrame();
    }
    // The pixel test needs a real overlap: swimming right from x 20 in steps of 2, the diver first
    // touches the pearl at x 114, covering 114 to 121. Hiding the pearl makes the message print
    // once.
    if (m_pearl->isVisible() && m_diver->collidesWith(m_pearl, true)) {
        m_pearl->setVisible(false);
        kxemu::Emulator::printLine("Layer Reef: pearl found");
    }
    // Every 16th step swaps the weed tile, which is at least 160 ms given the loop's 10 ms sleep.
    if (++m_ticks % 16 == 0) {
        m_reef->setAnimatedTile(m_seaweed, m_reef->getAnimatedTile(m_seaweed) == 3 ? 4 : 3);
    }
    const jint viewX = std::clamp(m_diver->getX() - 60, 0, worldWidth - getWidth());
    m_layers.setViewWindow(viewX, 0, getWidth(), getHeight());
}

void ReefScene::keyPressed(jint keyCode) {
    // The constructor's true suppresses key events for game keys only, so the soft key still
    // arrives here while steering goes through getKeyStates.
    if (keyCode == kxemu::Emulator::leftSoftkey) {
        m_midlet->notifyDestroyed();
    }
}
