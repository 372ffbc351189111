// GameCanvas's off-screen picture and its flush region; built only with KX_COMPLETE_MIDP.
// The copy to the screen happens in paint, on the thread that asked for the frame.
#include "midp/lcdui/game/complete/GameCanvasBuffer.h"

#include "core/EmulatorState.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"

namespace javax::microedition::lcdui::game {

// Keeps an off-screen picture with its Graphics and copies all or part of it to a target at paint
// time. Drawing goes through graphics(), a mark then selects what to copy, and presentOn copies it
// and clears the region mark. The public methods take m_lock before touching this state;
// imageLocked relies on that and must not lock again, because std::mutex is not recursive.
std::shared_ptr<Image> GameCanvasBuffer::imageLocked() {
    const jint width = kxemu::EmulatorState::canvasWidth;
    const jint height = kxemu::EmulatorState::canvasHeight;
    // Picture and Graphics are replaced together so that m_graphics draws into the current
    // m_image.
    if (!m_image || m_image->getWidth() != width || m_image->getHeight() != height) {
        m_image = Image::createImage(width, height);
        m_graphics = m_image->getGraphics();
    }
    return m_image;
}

std::shared_ptr<Graphics> GameCanvasBuffer::graphics() {
    std::lock_guard lock(m_lock);
    imageLocked();
    return m_graphics;
}

void GameCanvasBuffer::markAll() {
    std::lock_guard lock(m_lock);
    m_regionOnly = false;
}

bool GameCanvasBuffer::markRegion(jint x, jint y, jint width, jint height) {
    std::lock_guard lock(m_lock);
    const std::shared_ptr<Image> image = imageLocked();
    // On a 240x320 canvas, a 50x20 rectangle at (-10, 0) is cut to 40x20 at (0, 0), so the later
    // casts to jint fit.
    const Box region =
        Box{x, y, width, height}.intersect(Box{0, 0, image->getWidth(), image->getHeight()});
    // Returning here leaves an earlier mark as it was.
    if (region.empty()) {
        return false;
    }
    m_region = region;
    m_regionOnly = true;
    return true;
}

void GameCanvasBuffer::presentOn(Graphics& g) {
    std::lock_guard lock(m_lock);
    const std::shared_ptr<Image> image = imageLocked();
    const jint clipX = g.getClipX();
    const jint clipY = g.getClipY();
    const jint clipWidth = g.getClipWidth();
    const jint clipHeight = g.getClipHeight();
    // Negating the translation cancels it, so the picture lands at the target's untranslated
    // origin.
    const jint left = -g.getTranslateX();
    const jint top = -g.getTranslateY();
    // clipRect intersects with the existing clip, so the region can narrow what the caller allowed
    // but not widen it.
    if (m_regionOnly) {
        g.clipRect(left + static_cast<jint>(m_region.x), top + static_cast<jint>(m_region.y),
                   static_cast<jint>(m_region.width), static_cast<jint>(m_region.height));
    }
    g.drawImage(image, left, top, Graphics::TOP | Graphics::LEFT);
    // Undoes the region's narrowing for whatever is drawn on g next.
    g.setClip(clipX, clipY, clipWidth, clipHeight);
    m_regionOnly = false;
}

} // namespace javax::microedition::lcdui::game
