// Walks the framing of a scene file without the writer's or the loader's code: identifier,
// section headers, Adler-32 sums, inflated section data and object records (type and length),
// and counts what the corpus facts files count.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kxemu::test {

struct FileFraming {
    std::size_t fileSize = 0;
    int sectionCount = 0;
    bool anySectionCompressed = false;
    int objectCount = 0;              // the header object included
    std::map<int, int> typeHistogram; // object type -> count
    std::uint32_t headerTotalFileSize = 0;
    std::vector<std::string> problems; // empty for a well-framed file
};

FileFraming walkFraming(const std::vector<std::uint8_t>& file);

} // namespace kxemu::test
