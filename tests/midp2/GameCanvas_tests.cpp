// GameCanvas key states: held keys, and presses released before the game looked (latched and
// reported once).
#include "core/EmulatorState.h"
#include "midp/lcdui/game/GameCanvas.h"
#include "midp/lcdui/game/GameKeyStates.h"

#include <gtest/gtest.h>

using javax::microedition::lcdui::game::GameCanvas;
using javax::microedition::lcdui::game::GameKeyStates;

namespace {

class KeyStatesTest : public testing::Test {
protected:
    void SetUp() override {
        kxemu::EmulatorState::emuResetState();
        GameKeyStates::reset();
        m_canvas = std::make_shared<GameCanvas>(false);
    }
    void TearDown() override { GameKeyStates::reset(); }

    void key(jint code, bool pressed) { GameKeyStates::record(*m_canvas, code, pressed); }

    std::shared_ptr<GameCanvas> m_canvas;
};

TEST_F(KeyStatesTest, PressesAreLatchedUntilReadAndHeldKeysStay) {
    const jint up = kxemu::EmulatorState::keypadUp;
    const jint fire = kxemu::EmulatorState::keypadOk;
    const struct Step {
        const char* what;
        std::vector<std::pair<jint, bool>> events;
        jint states;
    } steps[] = {
        {"nothing yet", {}, 0},
        {"tapped between two reads", {{up, true}, {up, false}}, GameCanvas::UP_PRESSED},
        {"reported once", {}, 0},
        {"held", {{fire, true}}, GameCanvas::FIRE_PRESSED},
        {"still held", {}, GameCanvas::FIRE_PRESSED},
        {"tapped while another is held",
         {{up, true}, {up, false}},
         GameCanvas::FIRE_PRESSED | GameCanvas::UP_PRESSED},
        {"released", {{fire, false}}, 0},
        {"a key without a game action", {{'5', true}}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (auto [code, pressed] : step.events) {
            key(code, pressed);
        }
        EXPECT_EQ(m_canvas->getKeyStates(), step.states);
    }
}

TEST_F(KeyStatesTest, EachGameActionHasItsBit) {
    const std::pair<jint, jint> actions[] = {
        {kxemu::EmulatorState::keypadUp, GameCanvas::UP_PRESSED},
        {kxemu::EmulatorState::keypadDown, GameCanvas::DOWN_PRESSED},
        {kxemu::EmulatorState::keypadLeft, GameCanvas::LEFT_PRESSED},
        {kxemu::EmulatorState::keypadRight, GameCanvas::RIGHT_PRESSED},
        {kxemu::EmulatorState::keypadOk, GameCanvas::FIRE_PRESSED},
    };
    for (auto [code, bit] : actions) {
        SCOPED_TRACE(code);
        key(code, true);
        key(code, false);
        EXPECT_EQ(m_canvas->getKeyStates(), bit);
    }
}

} // namespace
