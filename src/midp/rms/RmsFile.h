// The file operations behind rms.dat: reading it whole, replacing it so that a crash or a
// power cut leaves either the old or the new contents, and keeping an unreadable copy aside.
#pragma once

#include "java/lang/Array.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kxemu::rms {

class RmsFile {
public:
    // The whole contents of `path`, or null when it cannot be opened or read.
    static java::lang::Array<jbyte> readWhole(const std::string& path);
    // Whether anything (file, folder, link) is called `path`.
    static bool exists(const std::string& path);
    // Writes `size` bytes to a temporary file in the folder of `path`, flushes it to the
    // disk, renames it over `path` and flushes the folder. Throws IOException and leaves no
    // temporary file behind on failure.
    static void replaceDurably(const std::string& path, const std::uint8_t* bytes,
                               std::size_t size);
    // Keeps a copy of `path` under the first free name of path + ".bad", ".bad.1",
    // ".bad.2" ... (`path` itself stays until it is replaced); what cannot be read is renamed
    // to that name instead. Returns the name used, or an empty string when `path` does not
    // exist. Throws IOException when it cannot be kept.
    static std::string keepAside(const std::string& path);
};

} // namespace kxemu::rms
