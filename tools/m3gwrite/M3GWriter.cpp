// Orders the objects of a graph so that each follows everything it refers to, writes their
// records into one object section and frames the file.
#include "M3GWriter.h"

#include "m3g/Loader.h"
#include "platform/compress/private/Zlib.h"

#include <unordered_map>

namespace kxemu::m3gwrite {

using java::lang::IllegalArgumentException;

namespace {

// Collects the objects a record refers to, in field order, without numbering them.
class ReferenceCollector : public ReferenceIndex {
public:
    std::uint32_t indexOf(const m3g::Object3D* object) override {
        if (object) {
            found.push_back(object);
        }
        return 0;
    }
    std::vector<const m3g::Object3D*> found;
};

// Numbers objects in writing order: index 2 + k for the k-th written object.
class WriteOrder : public ReferenceIndex {
public:
    explicit WriteOrder(const UserParameterTable& parameters) : m_parameters(parameters) {}

    void visit(const m3g::Object3D& object) {
        const auto [entry, added] = m_state.try_emplace(&object, Visiting);
        if (!added) {
            if (entry->second == Visiting) {
                throw IllegalArgumentException(
                    "the objects refer to each other in a cycle (an alignment to an ancestor?); "
                    "a scene file needs every object after the objects it refers to");
            }
            return;
        }
        ReferenceCollector references;
        RecordWriter(references, m_parameters).write(object);
        for (const m3g::Object3D* referenced : references.found) {
            visit(*referenced);
        }
        m_state[&object] = static_cast<std::uint32_t>(2 + m_order.size());
        m_order.push_back(&object);
    }

    std::uint32_t indexOf(const m3g::Object3D* object) override {
        return object ? m_state.at(object) : 0;
    }
    const std::vector<const m3g::Object3D*>& order() const { return m_order; }

private:
    static constexpr std::uint32_t Visiting = 0;
    const UserParameterTable& m_parameters;
    std::unordered_map<const m3g::Object3D*, std::uint32_t> m_state; // Visiting or the index
    std::vector<const m3g::Object3D*> m_order;
};

void appendRecord(FieldWriter& out, const Record& record) {
    out.byte(static_cast<int>(record.type));
    out.counted(record.data);
}

} // namespace

std::vector<std::uint8_t> section(M3GWriter::Compression compression,
                                  const std::vector<std::uint8_t>& objectData) {
    std::vector<std::uint8_t> stored = objectData;
    if (compression == M3GWriter::Compression::Zlib) {
        auto deflated = platform::compress::deflate(objectData, 9);
        if (!deflated) {
            throw java::lang::InternalError("zlib could not compress a section");
        }
        stored = std::move(*deflated);
    }
    FieldWriter out;
    out.byte(compression == M3GWriter::Compression::Zlib ? 1 : 0);
    out.uint32(static_cast<std::uint32_t>(13 + stored.size()));
    out.uint32(static_cast<std::uint32_t>(objectData.size()));
    out.raw(stored);
    out.uint32(platform::compress::adler32(out.bytes()));
    return out.take();
}

std::vector<std::uint8_t>
M3GWriter::write(const std::vector<std::shared_ptr<m3g::Object3D>>& roots) const {
    WriteOrder order(m_parameters);
    for (const auto& root : roots) {
        if (!root) {
            throw java::lang::NullPointerException("a root object is null");
        }
        order.visit(*root);
    }
    FieldWriter objects;
    RecordWriter records(order, m_parameters);
    for (const m3g::Object3D* object : order.order()) {
        appendRecord(objects, records.write(*object));
    }
    const std::vector<std::uint8_t> objectSection = section(m_compression, objects.bytes());
    // The header holds the file size, and its own size does not depend on the value.
    const std::size_t headerSize = headerSection(0).size();
    const auto totalSize = static_cast<std::uint32_t>(m3g::Loader::M3D_FILE_IDENTIFIER.size() +
                                                      headerSize + objectSection.size());
    FieldWriter file;
    file.raw(m3g::Loader::M3D_FILE_IDENTIFIER);
    file.raw(headerSection(totalSize));
    file.raw(objectSection);
    return file.take();
}

std::vector<std::uint8_t> M3GWriter::headerSection(std::uint32_t totalFileSize) const {
    FieldWriter header;
    header.byte(1); // version 1.0
    header.byte(0);
    header.boolean(false); // no external references
    header.uint32(totalFileSize);
    header.uint32(totalFileSize); // approximate content size: everything is in this file
    header.string(m_authoring);
    FieldWriter record;
    appendRecord(record, {ObjectType::Header, header.take()});
    return section(Compression::Stored, record.bytes());
}

} // namespace kxemu::m3gwrite
