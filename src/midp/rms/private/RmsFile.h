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
    // The whole contents of the regular file `path`. Throws IOException saying why when it
    // cannot be opened or read, is something else (a folder, a pipe, a device) or holds more
    // than `maxBytes`; never waits for a writer.
    static java::lang::Array<jbyte> read(const std::string& path, std::size_t maxBytes = SIZE_MAX);
    // The same, but null instead of the exception.
    static java::lang::Array<jbyte> readWhole(const std::string& path);
    // Whether anything (file, folder, link) is called `path`.
    static bool exists(const std::string& path);
    // Writes `size` bytes to the temporary file path + ".tmp", flushes it to the disk,
    // renames it over `path` and flushes the folder. Throws IOException and leaves no
    // temporary file behind on failure. Processes saving into one folder take turns, so the
    // one temporary name is enough; a process killed during a save leaves at most that file,
    // which the next save overwrites.
    static void replaceDurably(const std::string& path, const std::uint8_t* bytes,
                               std::size_t size);
    // Removes the temporary files that processes killed while saving `path` left behind:
    // path + ".tmp", and path + ".tmp<pid>" of earlier versions that named them per process.
    // Best effort: what cannot be removed stays.
    static void removeLeftovers(const std::string& path);
    // Keeps a copy of `path` under the first free name of path + ".bad", ".bad.1",
    // ".bad.2" ... (`path` itself stays until it is replaced); what cannot be read is renamed
    // to that name instead. Returns the name used, or an empty string when `path` does not
    // exist. Throws IOException when it cannot be kept.
    static std::string keepAside(const std::string& path);
};

} // namespace kxemu::rms
