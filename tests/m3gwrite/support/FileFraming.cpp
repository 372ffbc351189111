// An independent reading of scene-file framing for the writer's tests; it checks every length
// and sum itself and reports what it finds wrong rather than throwing.
#include "m3gwrite/support/FileFraming.h"

#include "platform/compress/private/Zlib.h"

#include <array>

namespace kxemu::test {
namespace {

// The first section starts directly after these 12 bytes.
constexpr std::array<std::uint8_t, 12> IDENTIFIER = {0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38,
                                                     0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};

// Needs four readable bytes at p, which callers check first. The top byte is cast because a shift
// by 24 could otherwise reach the sign bit of int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Adler-32 as RFC 1950 defines it, byte by byte.
std::uint32_t adler32(const std::uint8_t* data, std::size_t size) {
    // Starting at 1 makes the sum of no bytes 1, not 0. For the single byte 0x61 both halves
    // become 0x62, giving 0x00620062.
    std::uint32_t s1 = 1;
    std::uint32_t s2 = 0;
    for (std::size_t i = 0; i < size; ++i) {
        s1 = (s1 + data[i]) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    return (s2 << 16) | s1;
}

// Each record is a type byte, a four-byte length and a body. Results add up in out across
// sections.
void walkObjects(const std::vector<std::uint8_t>& data, FileFraming& out) {
    std::size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < 5) {
            out.problems.emplace_back("an object record header is cut short");
            return;
        }
        const int type = data[at];
        const std::uint32_t length = le32(&data[at + 1]);
        at += 5;
        // Comparing with the bytes left, not adding to the position, keeps a huge length from
        // overflowing.
        if (length > data.size() - at) {
            out.problems.emplace_back("object type " + std::to_string(type) +
                                   " runs past its section");
            return;
        }
        // In the header object the total file size follows a two-byte version and a one-byte flag,
        // hence offset 3.
        if (type == 0 && length >= 11) {
            out.headerTotalFileSize = le32(&data[at + 3]);
        }
        ++out.objectCount;
        ++out.typeHistogram[type];
        at += length;
    }
}

} // namespace

// A bad length ends the walk, as the next section cannot be located; a bad checksum is noted and
// reading goes on.
FileFraming walkFraming(const std::vector<std::uint8_t>& file) {
    FileFraming out;
    out.fileSize = file.size();
    if (file.size() < IDENTIFIER.size() ||
        !std::equal(IDENTIFIER.begin(), IDENTIFIER.end(), file.begin())) {
        out.problems.emplace_back("no file identifier");
        return out;
    }
    std::size_t at = IDENTIFIER.size();
    while (at < file.size()) {
        // The 13 bytes are a 9-byte header (scheme and two lengths) plus the 4-byte checksum at
        // the end.
        if (file.size() - at < 13) {
            out.problems.emplace_back("a section header is cut short");
            return out;
        }
        const int scheme = file[at];
        const std::uint32_t total = le32(&file[at + 1]);
        const std::uint32_t uncompressed = le32(&file[at + 5]);
        // The lower bound also keeps total - 13 from wrapping below zero.
        if (total < 13 || total > file.size() - at) {
            out.problems.emplace_back("section " + std::to_string(out.sectionCount) +
                                   " has the wrong total length");
            return out;
        }
        // The checksum covers the section's header and stored data, but not itself.
        if (le32(&file[at + total - 4]) != adler32(&file[at], total - 4)) {
            out.problems.emplace_back("section " + std::to_string(out.sectionCount) +
                                   " has the wrong checksum");
        }
        const platform::compress::ByteSpan stored(&file[at + 9], total - 13);
        std::vector<std::uint8_t> data(stored.begin(), stored.end());
        // Data under another scheme number is taken as stored.
        if (scheme == 1) {
            out.anySectionCompressed = true;
            data = platform::compress::inflate(stored, uncompressed).bytes;
        }
        if (data.size() != uncompressed) {
            out.problems.emplace_back("section " + std::to_string(out.sectionCount) +
                                   " does not hold its uncompressed length");
        }
        walkObjects(data, out);
        ++out.sectionCount;
        at += total;
    }
    return out;
}

} // namespace kxemu::test
