// Loading one file: resource lookup with relative names, identification, sections (stored or
// zlib-compressed) with their length and Adler-32 checks, object records, the header and
// external references, which open further files through sub-loaders sharing one history.
#include "m3g/loader/private/FileLoader.h"

#include "core/Resources.h"
#include "java/io/IOException.h"
#include "java/io/InputStream.h"
#include "m3g/Image2D.h"
#include "m3g/Loader.h"
#include "m3g/loader/private/FieldReader.h"
#include "m3g/loader/private/RecordReader.h"
#include "m3g/loader/private/SectionBuffer.h"
#include "midp/lcdui/Image.h"
#include "platform/compress/private/Zlib.h"

#include <algorithm>

namespace javax::microedition::m3g::loader {

namespace compress = kxemu::platform::compress;
using java::io::IOException;
using java::lang::Array;
using java::lang::String;

namespace {

// loadObject handles types 0 and 255 itself and passes 1 to 22 to RecordReader; other values are
// refused.
constexpr jint HEADER_TYPE = 0;
constexpr jint LAST_OBJECT_TYPE = 22;
constexpr jint EXTERNAL_REFERENCE_TYPE = 255;
// Scheme byte, total length and uncompressed length before the object data, checksum after.
constexpr std::int64_t SECTION_FIELDS_BEFORE_DATA = 9;
// The 9 bytes before the data plus the 4 of the checksum. A section's total length includes them,
// so 40 stored bytes are stated as 53.
constexpr std::int64_t SECTION_OVERHEAD = 13;
// Deflate cannot expand data by more than about 1032:1; a section that claims more cannot
// inflate to its stated size, and is refused before its buffer is allocated.
constexpr std::int64_t MAX_INFLATE_RATIO = 1032;
constexpr std::int64_t INFLATE_SLACK = 1024;
// The largest prime below 65536, as Adler-32 defines it.
constexpr jint ADLER_MODULUS = 65521;

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> file, const std::array<std::uint8_t, N>& id) {
    // The size test must come first, because std::equal reads N bytes from file.begin() without
    // knowing where the file ends.
    return file.size() >= N && std::equal(id.begin(), id.end(), file.begin());
}

// A position past the end gives an empty span, from which a FieldReader then reads -1.
std::span<const std::uint8_t> bytesFrom(std::span<const std::uint8_t> file, std::int64_t position) {
    const auto start = static_cast<std::size_t>(
        std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(file.size())));
    return file.subspan(start);
}

// The Adler-32 of file[start, end) as the section's stream sums it: every position past the
// end of the file was read as -1 and entered the sums as 255.
std::uint32_t sectionChecksum(std::span<const std::uint8_t> file, std::int64_t start,
                              std::int64_t end) {
    const auto size = static_cast<std::int64_t>(file.size());
    // Needs start to lie within the file. loadSection ensures this by returning before any
    // checksum is taken when there is no byte at start.
    const std::int64_t realEnd = std::clamp(end, start, size);
    std::uint32_t sum = compress::adler32(
        file.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(realEnd - start)));
    std::uint32_t s1 = sum & 0xFFFF;
    std::uint32_t s2 = sum >> 16;
    // One round for each position beyond the file: with 100 bytes and an end of 103, the value 255
    // is added three times.
    for (std::int64_t missing = end - realEnd; missing > 0; --missing) {
        s1 = (s1 + 255) % ADLER_MODULUS;
        s2 = (s2 + s1) % ADLER_MODULUS;
    }
    return (s2 << 16) | s1;
}

// The folder of `referringPath` followed by `name`, with "." and ".." segments applied; a
// ".." may not climb out of that folder.
std::string joinRelative(const std::string& referringPath, const std::string& name) {
    std::vector<std::string> segments;
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the folder is empty.
    const std::string folder = referringPath.substr(0, referringPath.rfind('/') + 1);
    auto split = [](const std::string& text, auto&& visit) {
        std::size_t begin = 0;
        // The <= also visits the empty piece after a trailing slash; both visitors skip empty
        // pieces.
        while (begin <= text.size()) {
            const std::size_t end = std::min(text.find('/', begin), text.size());
            visit(text.substr(begin, end - begin));
            begin = end + 1;
        }
    };
    split(folder, [&](const std::string& segment) {
        if (!segment.empty()) {
            segments.push_back(segment);
        }
    });
    // The depth below which ".." may not go. From "/scenes/a.m3g" the base is 1: "tex/../b.png"
    // pushes and pops "tex" and ends as "/scenes/b.png", while "../b.png" is refused at its first
    // segment.
    const std::size_t base = segments.size();
    split(name, [&](const std::string& segment) {
        if (segment == "..") {
            if (segments.size() == base) {
                throw IOException("Relative URI " + String(name) + " leaves the folder of " +
                                  String(referringPath) + ".");
            }
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
    });
    std::string path;
    for (const std::string& segment : segments) {
        path += "/" + segment;
    }
    return path;
}

} // namespace

String FileLoader::inFile(const char* message) const {
    return String(message) + " [" + m_name + "].";
}

// Returns an empty path for a name containing a colon, which loadNamed then does not look up. A
// relative name needs a referring file, so it is refused when m_referringPath is empty.
std::string FileLoader::resolve(const String& name) const {
    const std::string text = name.toStdString();
    if (text.find(':') != std::string::npos) {
        return {};
    }
    if (!text.empty() && text.front() == '/') {
        return text;
    }
    if (m_referringPath.empty()) {
        throw IOException("Relative URI.");
    }
    return joinRelative(m_referringPath, text);
}

Array<std::shared_ptr<Object3D>> FileLoader::loadNamed(const String& name) {
    if (std::find(m_history.begin(), m_history.end(), name) != m_history.end()) {
        throw IOException("Reference loop detected.");
    }
    // Recorded before the file is opened, so that a file which refers back to this name, directly
    // or through others, is stopped by the check above instead of recursing without end.
    m_history.push_back(name);
    m_name = name;
    // Kept in a member because readExternalReference passes it to the sub-loader as the base for
    // relative names.
    m_path = resolve(name);
    const kxemu::Resources::Lookup found =
        m_path.empty() ? kxemu::Resources::Lookup{} : kxemu::Resources::find(m_path);
    if (!found.found) {
        throw java::lang::NullPointerException("no resource to open for " + name);
    }
    if (startsWith(found.bytes, Loader::PNG_FILE_IDENTIFIER)) {
        return loadImage(found.bytes);
    }
    if (startsWith(found.bytes, Loader::M3D_FILE_IDENTIFIER)) {
        return loadScene(found.bytes);
    }
    throw IOException("File not recognized.");
}

// An image file yields an array with one object, so an external reference to an image can take
// element 0 just as it does for a scene.
Array<std::shared_ptr<Object3D>> FileLoader::loadImage(std::span<const std::uint8_t> file) {
    const Array<jbyte> bytes(reinterpret_cast<const jbyte*>(file.data()),
                             reinterpret_cast<const jbyte*>(file.data() + file.size()));
    const auto image = lcdui::Image::createImage(std::shared_ptr<java::io::InputStream>(
        std::make_shared<java::io::ByteArrayInputStream>(bytes)));
    return {std::make_shared<Image2D>(Image2D::RGB, image)};
}

// loadSection moves position past each section and returns false at the end of the file. Only then
// are the unreferenced objects picked out, since a later section may still refer to an object read
// earlier.
Array<std::shared_ptr<Object3D>> FileLoader::loadScene(std::span<const std::uint8_t> file) {
    std::int64_t position = Loader::MAX_IDENTIFIER_LENGTH;
    for (m_section = 0; loadSection(file, position); ++m_section) {
    }
    return m_objects.unreferenced();
}

bool FileLoader::loadSection(std::span<const std::uint8_t> file, std::int64_t& position) {
    // External references are accepted only in section 1, so from index 2 on it is settled whether
    // one was read. This also runs on the call that would find the end of the file, which covers a
    // file that stops after section 1.
    if (m_section > 1 && m_declaresExternal && !m_readExternal) {
        throw IOException(inFile("No external sections"));
    }
    const std::int64_t start = position;
    FieldReader fields(file, m_name);
    fields.seek(start);
    const jint scheme = fields.readByte();
    // There is no byte at this position, so the previous section was the last.
    if (scheme < 0) {
        return false;
    }
    if (m_section == 0 && scheme != 0) {
        throw IOException(inFile("Compressed header"));
    }
    const std::int64_t totalLength = fields.readUInt32();
    const std::int64_t size = fields.readUInt32();
    const std::int64_t dataStart = start + SECTION_FIELDS_BEFORE_DATA;
    std::int64_t dataEnd = 0;
    std::uint32_t checksum = 0;
    if (scheme == 0) {
        if (size != totalLength - SECTION_OVERHEAD) {
            throw IOException(inFile("Section length mismatch"));
        }
        // This reader starts at the data, so its positions count from 0 and can be compared
        // directly with size.
        FieldReader records(bytesFrom(file, dataStart), m_name);
        loadObjects(records, size);
        // Equal to dataStart + size here, because loadObjects throws if the records end anywhere
        // else.
        dataEnd = dataStart + records.position();
        // The sum starts at the scheme byte, so it covers both length fields as well as the data.
        checksum = sectionChecksum(file, start, dataEnd);
    } else if (scheme == 1) {
        const std::int64_t storedLength = totalLength - SECTION_OVERHEAD;
        // Tested before the length is converted to an unsigned size below, where a negative value
        // would become enormous.
        if (storedLength < 0) {
            throw IOException(inFile("Section length mismatch"));
        }
        const std::span<const std::uint8_t> available = bytesFrom(file, dataStart);
        const auto stored = available.first(static_cast<std::size_t>(
            std::min<std::int64_t>(storedLength, static_cast<std::int64_t>(available.size()))));
        // A section cut short by the end of the file: the read that met the end was summed.
        const bool cutShort = static_cast<std::int64_t>(stored.size()) < storedLength;
        // If 100 bytes are stated and 60 remain, the sum covers the 60 and a single extra 255.
        checksum = sectionChecksum(
            file, start, dataStart + static_cast<std::int64_t>(stored.size()) + (cutShort ? 1 : 0));
        dataEnd = dataStart + storedLength;
        // The stored checksum is read ahead of inflating so that inflateSection can tell damaged
        // bytes from a wrongly stated size. It is read again below for the check that both schemes
        // share.
        fields.seek(dataEnd);
        const std::int64_t storedChecksum = fields.readUInt32();
        // data owns the bytes that the reader views, so it has to live until loadObjects has
        // returned.
        const auto data = inflateSection(stored, size, storedChecksum, checksum);
        FieldReader records(data->bytes(), m_name);
        loadObjects(records, size);
    } else {
        throw IOException(inFile("Unrecognized compression scheme"));
    }
    fields.seek(dataEnd);
    // A checksum cut off by the end of the file reads as a negative 64-bit number, which cannot
    // equal an unsigned 32-bit sum, so it is refused as well.
    if (fields.readUInt32() != checksum) {
        throw IOException(inFile("Checksum is wrong"));
    }
    // Just past the checksum, where the next section begins.
    position = fields.position();
    return true;
}

// Returns a buffer holding exactly size bytes or throws; it does not return null. On success the
// checksums are not compared here, as loadSection does that after the objects are read.
std::unique_ptr<SectionBuffer> FileLoader::inflateSection(std::span<const std::uint8_t> stored,
                                                          std::int64_t size,
                                                          std::int64_t storedChecksum,
                                                          std::uint32_t checksum) const {
    // 100 stored bytes allow 100 * 1032 + 1024 = 104224. The slack leaves room for very short
    // streams.
    const std::int64_t largest =
        static_cast<std::int64_t>(stored.size()) * MAX_INFLATE_RATIO + INFLATE_SLACK;
    if (size >= 0 && size <= largest) {
        // Not zeroed first: inflating writes every byte, or the section is refused.
        auto data = std::make_unique<SectionBuffer>(static_cast<std::size_t>(size));
        if (compress::inflateExact(stored, data->bytes())) {
            return data;
        }
    }
    // The data do not inflate to the stated size. Damaged bytes are the likeliest cause, and
    // the checksum says so; otherwise the writer stated a wrong size or wrote a broken stream.
    if (storedChecksum != checksum) {
        throw IOException(inFile("Checksum is wrong"));
    }
    // This second pass only chooses the error message, and its output is dropped. The clamp keeps
    // the argument between 1 and largest + 1 whatever the size field claimed, including a negative
    // size.
    const compress::Inflated inflated = compress::inflate(
        stored, static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, largest) + 1));
    if (inflated.status == compress::InflateStatus::Malformed) {
        throw IOException(inFile("Compressed section is corrupt"));
    }
    throw IOException(inFile("Section length mismatch"));
}

void FileLoader::loadObjects(FieldReader& records, std::int64_t size) {
    while (records.position() < size) {
        loadObject(records);
    }
    // The last record may have run beyond size, since reads past the end still advance the
    // position. A negative size skips the loop and fails here, while a size of 0 is accepted as a
    // section without objects.
    if (records.position() != size) {
        throw IOException(inFile("Section length mismatch"));
    }
}

void FileLoader::loadObject(FieldReader& records) {
    const jint type = records.readByte();
    const std::int64_t length = records.readUInt32();
    // Counted from after the type and length fields: a record at position 0 with length 20 has its
    // fields start at 5 and ends at 25.
    const std::int64_t end = records.position() + length;
    // Must be set before the fields are read, because requireRemaining measures counts against it.
    records.setRecordEnd(end);
    std::shared_ptr<Object3D> object;
    if (type == HEADER_TYPE) {
        if (m_section != 0) {
            throw IOException(inFile("Header in wrong section"));
        }
        readHeader(records);
    } else if (type == EXTERNAL_REFERENCE_TYPE) {
        if (m_section != 1) {
            throw IOException(inFile("External reference in wrong section"));
        }
        object = readExternalReference(records);
    } else if (type > HEADER_TYPE && type <= LAST_OBJECT_TYPE) {
        // The reader is given the objects collected so far; this one joins them only after its
        // length has been checked.
        object = RecordReader(records, m_objects).read(type);
    } else {
        throw IOException("Unrecognized object type " + String::valueOf(type) + " [" + m_name +
                          "].");
    }
    // Catches records that used too few bytes as well as too many, so the next record starts where
    // this one said it would end.
    if (records.position() != end) {
        throw IOException(inFile("Object length mismatch"));
    }
    // Still null after a header, which adds no object.
    if (object) {
        m_objects.add(std::move(object));
    }
}

void FileLoader::readHeader(FieldReader& records) {
    const jint major = records.readByte();
    const jint minor = records.readByte();
    // Set while section 0 is read, before section 1 needs it: it decides whether
    // readExternalReference accepts a record and whether loadSection insists on one.
    m_declaresExternal = records.readBoolean();
    records.readUInt32(); // total file size: informative only
    records.readUInt32(); // approximate content size
    if (major != 1 || minor != 0) {
        throw IOException(inFile("Invalid file version"));
    }
    // Read although the text is not kept, since the position must reach the record end for the
    // length check in loadObject.
    records.readString(); // authoring information
}

// Loads the named file through a sub-loader and returns its first root; further roots are ignored.
// The sub-loader gets the history for loop detection and m_path for resolving relative names.
std::shared_ptr<Object3D> FileLoader::readExternalReference(FieldReader& records) {
    if (!m_declaresExternal) {
        throw IOException(inFile("External links in self contained file"));
    }
    const String uri = records.readString();
    // Satisfies the check that loadSection makes from section 2 on.
    m_readExternal = true;
    FileLoader external(m_history, m_path);
    const Array<std::shared_ptr<Object3D>> roots = external.loadNamed(uri);
    if (roots.length() == 0) {
        throw java::lang::ArrayIndexOutOfBoundsException("the external file " + uri +
                                                         " has no root object");
    }
    return roots[0];
}

} // namespace javax::microedition::m3g::loader
