// The eight Sprite transforms (MIDP values), shared by both forms of Sprite; they are also the
// transforms of Graphics.drawRegion.
#pragma once

#include "java/lang.h"

namespace javax::microedition::lcdui::game {

struct SpriteTransforms {
    static constexpr jint TRANS_NONE = 0;
    static constexpr jint TRANS_MIRROR_ROT180 = 1;
    static constexpr jint TRANS_MIRROR = 2;
    static constexpr jint TRANS_ROT180 = 3;
    static constexpr jint TRANS_MIRROR_ROT270 = 4;
    static constexpr jint TRANS_ROT90 = 5;
    static constexpr jint TRANS_ROT270 = 6;
    static constexpr jint TRANS_MIRROR_ROT90 = 7;
};

} // namespace javax::microedition::lcdui::game
