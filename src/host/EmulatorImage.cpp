// Emulator::loadImage: the picture decoding of Image, reached under the host's name.
#include "host/Emulator.h"
#include "midp/lcdui/Image.h"

namespace kxemu {

std::shared_ptr<platform::Surface> Emulator::loadImage(const java::lang::Array<jbyte>& data,
                                                       const java::lang::Array<jint>& from,
                                                       const java::lang::Array<jint>& to) {
    return javax::microedition::lcdui::Image::emuLoadImage(data, from, to);
}

} // namespace kxemu
