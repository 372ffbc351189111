// Emulator::loadImage: a picture from bytes after an optional palette recolouring, through the
// same decoders as Image.
#include "host/Emulator.h"

#include "java/io/IOException.h"
#include "midp/lcdui/Image.h"

namespace kxemu {

std::shared_ptr<platform::Surface> Emulator::loadImage(const java::lang::Array<jbyte>& data,
                                                       const java::lang::Array<jint>& from,
                                                       const java::lang::Array<jint>& to) {
    try {
        if (data.isNull()) {
            throw java::lang::NullPointerException("picture data is null");
        }
        const java::lang::Array<jbyte> recoloured = changePal(data, from, to);
        std::shared_ptr<platform::Surface> picture = javax::microedition::lcdui::Image::emuDecode(
            reinterpret_cast<const std::uint8_t*>(recoloured.data()),
            static_cast<std::size_t>(recoloured.length()));
        if (!picture) {
            throw java::io::IOException("Cannot decode " +
                                        java::lang::String::valueOf(recoloured.length()) +
                                        " bytes of picture data");
        }
        return picture;
    } catch (const java::lang::Throwable& error) {
        error.printStackTrace();
        printLine("Error leyendo data Imagen");
        return nullptr;
    }
}

} // namespace kxemu
