// The mouse cursor over the phone screen: the desktop's arrow, the game's own picture, or
// nothing at all.
#include "host/Emulator.h"
#include "midp/lcdui/Image.h"

namespace kxemu {

using javax::microedition::lcdui::Image;

namespace {

constexpr int kInvisibleCursorSize = 16;

// The image's pixels as a new ARGB picture of its size.
platform::Surface argbPicture(Image& img) {
    // Both sizes are read once and used for the array, the getRGB call and the picture, so all
    // three agree.
    const jint width = img.getWidth();
    const jint height = img.getHeight();
    java::lang::Array<jint> pixels(width * height);
    img.getRGB(pixels, 0, width, 0, 0, width, height);
    platform::Surface picture(width, height);
    for (jint y = 0; y < height; ++y) {
        std::uint32_t* row = picture.row(y);
        for (jint x = 0; x < width; ++x) {
            // The array is packed row after row with no gaps, so with a width of 16 the pixel at x
            // 3, y 2 comes from index 35.
            row[x] = static_cast<std::uint32_t>(pixels[y * width + x]);
        }
    }
    return picture;
}

} // namespace

void Emulator::emuSetUpCursors() {
    std::lock_guard lock(m_cursorMutex);
    // The hidden state is an ordinary cursor whose picture is fully transparent, so hiding is just
    // another setCursor call.
    invisibleCursor = m_window->createCursor(
        platform::Surface(kInvisibleCursorSize, kInvisibleCursorSize, 0x00000000u),
        CURSOR_HOT_SPOT_TOP_LEFT_X, CURSOR_HOT_SPOT_TOP_LEFT_Y);
    defaultSystemCursor = m_window->defaultCursor();
}

// Does nothing until the window is opened. The task holds its own shared_ptr, so the cursor stays
// alive until it has been set, even if the field it came from changes meanwhile.
void Emulator::setShownCursor(const std::shared_ptr<platform::Cursor>& cursor) {
    if (!m_windowOpened) {
        return;
    }
    onWindowThread([this, cursor] { m_window->setCursor(cursor); });
}

void Emulator::showCursor(bool show) {
    std::lock_guard lock(m_cursorMutex);
    // Acts only when the wanted state differs from cursorShown, so repeated calls queue nothing. A
    // picture set by the game wins over the desktop's arrow.
    if (show && !cursorShown) {
        setShownCursor(customizedCursor ? customizedCursor : defaultSystemCursor);
        cursorShown = true;
    } else if (!show && cursorShown) {
        setShownCursor(invisibleCursor);
        cursorShown = false;
    }
}

void Emulator::setCursor(const std::shared_ptr<Image>& img) {
    setCursor(img, CURSOR_HOT_SPOT_TOP_LEFT_X, CURSOR_HOT_SPOT_TOP_LEFT_Y);
}

void Emulator::setCursor(const std::shared_ptr<Image>& img, jint hotX, jint hotY) {
    if (!img) {
        throw java::lang::NullPointerException("setCursor: no image");
    }
    // The pixels are copied out on the calling thread, so the queued task never touches the Image
    // itself.
    auto picture = std::make_shared<const platform::Surface>(argbPicture(*img));
    // Cursors are made by the window thread, as the desktop wants.
    onWindowThread([this, picture, hotX, hotY] {
        std::shared_ptr<platform::Cursor> cursor = m_window->createCursor(*picture, hotX, hotY);
        {
            // The lock covers just the hand-over of the field, which showCursor reads under the
            // same mutex from whichever thread calls it.
            std::lock_guard lock(m_cursorMutex);
            customizedCursor = cursor;
        }
        m_window->setCursor(cursor);
    });
}

} // namespace kxemu
