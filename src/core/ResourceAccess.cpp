// Reading the game's resources and files, writing files, and recolouring PNG palettes.
#include "core/ResourceAccess.h"

#include "core/Log.h"
#include "core/Resources.h"
#include "java/io/ByteOrder.h"
#include "java/io/IOException.h"
#include "platform/compress/private/Zlib.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace kxemu {

using java::lang::Array;
using java::lang::String;

Array<jbyte> ResourceAccess::loadResource(const String& name) {
    const Resources::Lookup found = Resources::find(name.isNull() ? "" : name.toStdString());
    if (!found.found) {
        throw java::io::IOException("Couldn't find file " + name +
                                    " from filesystem or classpath.");
    }
    return Array<jbyte>(reinterpret_cast<const jbyte*>(found.bytes.data()),
                        reinterpret_cast<const jbyte*>(found.bytes.data() + found.bytes.size()));
}

namespace {

// The whole file, or nothing when it cannot be opened or read.
bool readWholeFile(const std::string& path, Array<jbyte>& out) {
    // Opening at the end makes tellg() below return the file's size without a separate query.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, and the upper bound keeps the size within jint for the array
    // length.
    if (size < 0 || size > 0x7FFFFFFF) {
        return false;
    }
    Array<jbyte> bytes(static_cast<jint>(size));
    in.seekg(0);
    // A read that stops short counts as failure, so `out` is assigned only once every byte has
    // arrived.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return false;
    }
    out = bytes;
    return true;
}

} // namespace

Array<jbyte> ResourceAccess::loadFile(const String& name) {
    try {
        if (name.isNull()) {
            // Thrown inside the try, so a null name ends in the same log line and null result as a
            // missing file.
            throw java::io::IOException("no file name");
        }
        const std::string path = name.toStdString();
        Array<jbyte> bytes;
        std::error_code error;
        // The error_code form reports trouble as false instead of throwing. A directory, a missing
        // path or a file that cannot be read whole therefore falls through to the packaged
        // resource.
        if (std::filesystem::is_regular_file(path, error) && readWholeFile(path, bytes)) {
            return bytes;
        }
        return loadResource(name);
    } catch (const java::lang::Throwable&) {
        Log::printLine("Error leyendo: " + name);
        return nullptr;
    }
}

void ResourceAccess::saveFile(const String& path, const Array<jbyte>& data) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (out && !data.isNull()) {
        out.write(reinterpret_cast<const char*>(data.data()), data.length());
    }
    // Closing flushes the buffered bytes, so a write that fails only at that point still shows in
    // the test below.
    out.close();
    if (!out || data.isNull()) {
        Log::printLine("Error Grabando: " + path);
    }
}

Array<jbyte> ResourceAccess::changePal(const Array<jbyte>& png, const Array<jint>& from,
                                       const Array<jint>& to) {
    if (png.isNull() || from.isNull() || to.isNull()) {
        return png;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(png.data());
    const jint size = png.length();
    // The signature and the IHDR chunk fill the first 33 bytes of a PNG, so starting at 32 cannot
    // skip a PLTE type. It also keeps the reads at p - 2 and p - 1 inside the data.
    jint p = 32;
    while (p + 4 <= size && std::memcmp(bytes + p, "PLTE", 4) != 0) {
        ++p;
    }
    if (p + 4 > size) {
        throw java::lang::ArrayIndexOutOfBoundsException("no PLTE chunk in " +
                                                         String::valueOf(size) + " bytes");
    }
    // The low half of the chunk's length field: palettes are at most 768 bytes.
    const jint length = (bytes[p - 2] << 8) | bytes[p - 1];
    if (length == 0) {
        return png;
    }
    // From p the chunk still holds 4 type bytes, `length` palette bytes and 4 CRC bytes. Checking
    // this before the loop means a cut-off chunk throws with no entry changed.
    if (p + 8 + length > size) {
        throw java::lang::ArrayIndexOutOfBoundsException(
            "PLTE chunk of " + String::valueOf(length) + " bytes passes the end of the data");
    }
    const jint key = from[0];
    const jint colour = to[0];
    for (jint k = 0; 3 * k < length; ++k) {
        std::uint8_t* entry = bytes + p + 4 + 3 * k;
        bool matches = true;
        for (int channel = 0; channel < 3; ++channel) {
            // The key's channel compares as a signed byte, so values of 128 and up never match.
            const auto wanted = static_cast<jbyte>(key >> (16 - 8 * channel));
            // The entry loses its low four bits but the key does not, so each key channel must be
            // a multiple of 16. Key 0x204060 matches entry 0x2F4163, since 0x2F, 0x41 and 0x63
            // mask to 0x20, 0x40 and 0x60; key 0x254060 matches nothing.
            matches = matches && static_cast<jint>(entry[channel] & 0xF0) == wanted;
        }
        if (matches) {
            entry[0] = static_cast<std::uint8_t>(colour >> 16);
            entry[1] = static_cast<std::uint8_t>(colour >> 8);
            entry[2] = static_cast<std::uint8_t>(colour);
        }
    }
    // A PNG chunk's CRC covers its type and data but not its length field. For 48 palette bytes it
    // sums 52 bytes from p and is stored at p + 52.
    const std::uint32_t crc =
        platform::compress::crc32({bytes + p, static_cast<std::size_t>(length) + 4});
    java::io::storeBigEndian(bytes + p + 4 + length, crc, 4);
    return png;
}

} // namespace kxemu
