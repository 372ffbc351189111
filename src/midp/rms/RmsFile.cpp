#include "midp/rms/RmsFile.h"

#include "java/io/IOException.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

void syncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw ioError("cannot open folder", folder, errno);
    }
    // Some file systems cannot flush a folder; the rename is then as durable as they allow.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        throw ioError("cannot flush folder", folder, errno);
    }
}

// A name for the temporary file that no other process saving into the same folder uses.
std::string temporaryNameFor(const std::string& path) {
    return path + ".tmp" + std::to_string(::getpid());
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

// Creates or truncates `path` and writes and flushes `size` bytes; removes it on failure.
void writeDurably(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    try {
        FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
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

// For what cannot be read (a folder, a file without read permission): rename it aside.
std::string moveAside(const std::string& path) {
    for (int copy = 0; copy < MAX_KEPT_COPIES; ++copy) {
        std::string kept = keptName(path, copy);
        if (RmsFile::exists(kept)) {
            continue;
        }
        if (::rename(path.c_str(), kept.c_str()) != 0) {
            throw ioError("cannot keep " + path + " as", kept, errno);
        }
        syncFolder(folderOf(path));
        return kept;
    }
    throw noFreeName(path);
}

} // namespace

Array<jbyte> RmsFile::readWhole(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return nullptr;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    return Array<jbyte>(contents.begin(), contents.end());
}

bool RmsFile::exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void RmsFile::replaceDurably(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    const std::string temporary = temporaryNameFor(path);
    writeDurably(temporary, bytes, size);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw ioError("cannot rename " + temporary + " to", path, error);
    }
    syncFolder(folderOf(path));
}

std::string RmsFile::keepAside(const std::string& path) {
    if (!exists(path)) {
        return {};
    }
    const Array<jbyte> contents = readWhole(path);
    if (contents.isNull()) {
        return moveAside(path);
    }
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
                syncFolder(folderOf(path));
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

} // namespace kxemu::rms
