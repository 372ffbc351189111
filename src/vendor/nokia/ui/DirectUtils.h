// com.nokia.mid.ui.DirectUtils: Nokia's factory for mutable images with a fill colour and for
// the DirectGraphics of a MIDP Graphics.
#pragma once

#include "java/lang.h"
#include "vendor/nokia/ui/DirectGraphics.h"

#include <memory>

namespace javax::microedition::lcdui {
class Graphics;
class Image;
} // namespace javax::microedition::lcdui

namespace com::nokia::mid::ui {

class DirectUtils {
public:
    DirectUtils() = delete;

    // The same as Image::createImage(width, height, argb).
    static std::shared_ptr<javax::microedition::lcdui::Image> createImage(jint width, jint height,
                                                                          jint argb);
    // Not supported by the host: logs and returns null whatever the data.
    static std::shared_ptr<javax::microedition::lcdui::Image>
    createImage(const java::lang::Array<jbyte>& imageData, jint imageOffset, jint imageLength);
    // A new DirectGraphics on g's drawing context on every call. Throws NullPointerException
    // for a null g.
    static std::shared_ptr<DirectGraphics>
    getDirectGraphics(const std::shared_ptr<javax::microedition::lcdui::Graphics>& g);
};

} // namespace com::nokia::mid::ui
