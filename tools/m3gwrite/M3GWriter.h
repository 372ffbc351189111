// Writes a graph of live 3D objects as a scene file that Loader reads back: the header
// section, then one section with every object after the objects it refers to, each once.
#pragma once

#include "RecordWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace kxemu::m3gwrite {

class M3GWriter {
public:
    enum class Compression { Stored, Zlib };

    explicit M3GWriter(Compression compression = Compression::Zlib) : m_compression(compression) {}

    // The authoring text of the header.
    void setAuthoringInformation(std::string text) { m_authoring = std::move(text); }
    // User parameters to store with `object` (a file keeps no other kind of user object).
    void setUserParameters(const m3g::Object3D& object, m3g::Loader::UserParameters parameters) {
        m_parameters[&object] = std::move(parameters);
    }

    // The file holding `roots` and everything they refer to. The loader returns the roots
    // that no other written object refers to, in this order. Throws IllegalArgumentException
    // for a graph the format cannot hold (a reference cycle, an object of a class without a
    // record, a value out of the format's range).
    std::vector<std::uint8_t> write(const std::vector<std::shared_ptr<m3g::Object3D>>& roots) const;

private:
    Compression m_compression;
    std::string m_authoring;
    UserParameterTable m_parameters;

    std::vector<std::uint8_t> headerSection(std::uint32_t totalFileSize) const;
};

// Section framing: scheme byte, total and uncompressed lengths, the data (deflated for
// Zlib) and the Adler-32 of everything before it.
std::vector<std::uint8_t> section(M3GWriter::Compression compression,
                                  const std::vector<std::uint8_t>& objectData);

} // namespace kxemu::m3gwrite
