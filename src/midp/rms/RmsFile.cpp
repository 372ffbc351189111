#include "midp/rms/private/RmsFile.h"

#include "java/io/IOException.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using java::lang::Array;
using java::lang::String;

namespace kxemu::rms {

namespace {

constexpr int MAX_KEPT_COPIES = 1000;

java::io::IOException ioError(const std::string& what, const std::string& path, int error) {
    return java::io::IOException(String(what + " " + path + ": " + std::strerror(error)));
}

// Closes a descriptor exactly once, whatever way the function is left.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    // Closes now and reports the result: a failed close can mean lost written data.
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void writeAll(int fd, const std::uint8_t* bytes, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw ioError("cannot write", path, errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The folder of a file being saved, locked for the time of the save: processes saving into
// the same folder (two copies of the game started there) take turns on its one temporary
// name. The lock goes with the process, so a killed saver never blocks the next one.
class FolderLock {
public:
    explicit FolderLock(std::string folder)
        : m_folder(std::move(folder)),
          m_fd(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (m_fd.get() < 0) {
            throw ioError("cannot open folder", m_folder, errno);
        }
        // A file system without locks (some network ones) saves unguarded, as one process
        // alone there always does.
        while (::flock(m_fd.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }

    // Makes the renames done in the folder durable.
    void sync() const {
        // Some file systems cannot flush a folder; the rename is then as durable as they allow.
        if (::fsync(m_fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
            throw ioError("cannot flush folder", m_folder, errno);
        }
    }

private:
    std::string m_folder;
    FileDescriptor m_fd;
};

std::string temporaryNameFor(const std::string& path) {
    return path + ".tmp";
}

// path + ".tmp" or path + ".tmp" and digits, given the name of a file in the folder of path.
bool isTemporaryName(const std::string& name, const std::string& pathName) {
    const std::string prefix = pathName + ".tmp";
    return name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string keptName(const std::string& path, int copy) {
    std::string name = path + ".bad";
    if (copy != 0) {
        name += '.';
        name += std::to_string(copy);
    }
    return name;
}

java::io::IOException noFreeName(const std::string& path) {
    return java::io::IOException(String("cannot keep " + path + ": " +
                                        std::to_string(MAX_KEPT_COPIES) +
                                        " earlier copies are in the way"));
}

// Creates `path` afresh and writes and flushes `size` bytes; removes it on failure. A file
// left there is removed first, not truncated: after a kill it may still be a second link to a
// kept copy.
void writeDurably(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    try {
        ::unlink(path.c_str());
        FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            throw ioError("cannot create", path, errno);
        }
        writeAll(fd.get(), bytes, size, path);
        if (::fsync(fd.get()) != 0) {
            throw ioError("cannot flush", path, errno);
        }
        if (fd.close() != 0) {
            throw ioError("cannot close", path, errno);
        }
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
}

// For what cannot be read (a folder, a pipe, a file without read permission): rename it aside.
std::string moveAside(const std::string& path, const FolderLock& folder) {
    for (int copy = 0; copy < MAX_KEPT_COPIES; ++copy) {
        std::string kept = keptName(path, copy);
        if (RmsFile::exists(kept)) {
            continue;
        }
        if (::rename(path.c_str(), kept.c_str()) != 0) {
            throw ioError("cannot keep " + path + " as", kept, errno);
        }
        folder.sync();
        return kept;
    }
    throw noFreeName(path);
}

// A copy of the readable `path` under the first free kept name.
std::string copyAside(const std::string& path, const Array<jbyte>& contents,
                      const FolderLock& folder) {
    // A copy rather than a second link: a link would change with the original if anything
    // rewrote rms.dat in place.
    const std::string temporary = temporaryNameFor(path);
    writeDurably(temporary, reinterpret_cast<const std::uint8_t*>(contents.data()),
                 static_cast<std::size_t>(contents.length()));
    try {
        for (int copy = 0; copy < MAX_KEPT_COPIES; ++copy) {
            std::string kept = keptName(path, copy);
            // link() never replaces an existing name, so no earlier copy is lost.
            if (::link(temporary.c_str(), kept.c_str()) == 0) {
                ::unlink(temporary.c_str());
                folder.sync();
                return kept;
            }
            if (errno != EEXIST) {
                throw ioError("cannot keep " + path + " as", kept, errno);
            }
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ::unlink(temporary.c_str());
    throw noFreeName(path);
}

} // namespace

Array<jbyte> RmsFile::read(const std::string& path, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer for ever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw ioError("cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throw ioError("cannot examine", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw java::io::IOException(String(path + " is not a regular file"));
    }
    const auto tooLarge = [&path, maxBytes] {
        return java::io::IOException(
            String(path + " holds more than " + std::to_string(maxBytes) + " bytes"));
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        throw tooLarge();
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw ioError("cannot read", path, errno);
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
        // The file may grow while it is read.
        if (contents.size() > maxBytes) {
            throw tooLarge();
        }
    }
    return Array<jbyte>(contents.begin(), contents.end());
}

Array<jbyte> RmsFile::readWhole(const std::string& path) {
    try {
        return read(path);
    } catch (const java::io::IOException&) {
        return nullptr;
    }
}

bool RmsFile::exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void RmsFile::replaceDurably(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    const FolderLock folder(folderOf(path));
    const std::string temporary = temporaryNameFor(path);
    writeDurably(temporary, bytes, size);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw ioError("cannot rename " + temporary + " to", path, error);
    }
    folder.sync();
}

void RmsFile::removeLeftovers(const std::string& path) {
    try {
        const FolderLock folder(folderOf(path));
        const std::size_t slash = path.rfind('/');
        const std::string pathName = slash == std::string::npos ? path : path.substr(slash + 1);
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folderOf(path), error)) {
            if (isTemporaryName(entry.path().filename().string(), pathName)) {
                std::filesystem::remove(entry.path(), error);
            }
        }
    } catch (const std::exception&) {
        // Best effort: a folder that cannot be listed keeps its leftovers, and saving still
        // works as before.
    }
}

std::string RmsFile::keepAside(const std::string& path) {
    if (!exists(path)) {
        return {};
    }
    const FolderLock folder(folderOf(path));
    const Array<jbyte> contents = readWhole(path);
    return contents.isNull() ? moveAside(path, folder) : copyAside(path, contents, folder);
}

} // namespace kxemu::rms
