// The host's decoding chain for picture bytes: its own PNG decoder, then the platform picture
// decoder (GIF, JPEG, BMP, and PNGs the host decoder refuses). Image and TextureLoader share it.
#pragma once

#include "java/lang.h"
#include "platform/raster/Surface.h"

#include <memory>

namespace kxemu {

// The decoded picture; null when neither decoder yields one.
std::shared_ptr<platform::Surface> decodePicture(const java::lang::Array<jbyte>& bytes);

} // namespace kxemu
