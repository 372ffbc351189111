// Nokia's image and DirectGraphics factory: images come from the MIDP Image, DirectGraphics
// from the host's software implementation.
#include "vendor/nokia/ui/DirectUtils.h"

#include "core/Log.h"
#include "midp/lcdui/Image.h"
#include "vendor/kxemu/private/ClassOpenTrace.h"
#include "vendor/kxemu/private/DirectGraphicsImpl.h"

namespace com::nokia::mid::ui {

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;

namespace {
// constinit rules out dynamic initialisation, so touch() finds a ready object even when called
// from another file's static initialiser.
constinit kxemu::ClassOpenTrace g_classOpen{"com.nokia.mid.ui.DirectUtils"};
}

std::shared_ptr<Image> DirectUtils::createImage(jint width, jint height, jint argb) {
    g_classOpen.touch();
    return Image::createImage(width, height, argb);
}

std::shared_ptr<Image> DirectUtils::createImage(const java::lang::Array<jbyte>&, jint, jint) {
    g_classOpen.touch();
    kxemu::Log::println("DirectUtils - createImage A");
    return nullptr;
}

std::shared_ptr<DirectGraphics> DirectUtils::getDirectGraphics(const std::shared_ptr<Graphics>& g) {
    g_classOpen.touch();
    // No null check happens here: the NullPointerException promised in the header has to come from
    // the DirectGraphicsImpl constructor, so that check must stay there. Callers get distinct
    // objects for the same g and cannot compare them by pointer.
    return std::make_shared<kxemu::DirectGraphicsImpl>(g);
}

} // namespace com::nokia::mid::ui
