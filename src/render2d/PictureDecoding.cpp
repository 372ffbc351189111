// The PNG decoder first, the platform picture decoder for whatever it refuses.
#include "render2d/PictureDecoding.h"

#include "core/ByteArray.h"
#include "platform/picture/private/PictureDecoder.h"
#include "render2d/PNGReader.h"

namespace kxemu {

std::shared_ptr<platform::Surface> decodePicture(const java::lang::Array<jbyte>& bytes) {
    try {
        ByteArray buffer(bytes);
        return PNGReader().read(buffer);
    } catch (const std::exception&) {
        return platform::PictureDecoder::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                static_cast<std::size_t>(bytes.length()));
    }
}

} // namespace kxemu
