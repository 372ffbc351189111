/*
 * Holds the record stores in fixed tables and converts them to and from a big-endian byte image.
 * Callers find a store by list position, and emuRecordLinks turns that position into the slot
 * indexing names, entries and generations. The links stay a permutation of all slots: the first
 * emuNumRecordStores positions hold live slots, the rest free ones. Reading fills slots in file
 * order and clears everything on failure. Writing walks list positions, so a save and reload keeps
 * the list order but may change slot numbers.
 */
#include "midp/rms/private/RmsTables.h"

#include "java/io/IOException.h"
#include "java/io/ModifiedUtf8.h"

#include <algorithm>
#include <numeric>
#include <utility>

using java::lang::Array;
using java::lang::String;

namespace kxemu::rms {

namespace {

constexpr const char* FILE_MAGIC = "KXEMURMS";
constexpr const char* FILE_TRAILER = "FIN!";

// Every empty entry shares this array: a zero-length array has nothing to change.
const Array<jbyte>& emptyEntry() {
    static const Array<jbyte> empty(0);
    return empty;
}

// Big-endian fields of an rms.dat image, each checked against the bytes that remain so that
// a damaged length can never make the reader allocate or read past the end.
class ImageReader {
public:
    // Keeps only the pointer, so the image must outlive the reader.
    ImageReader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    std::uint8_t readUnsignedByte() { return *take(1); }
    jint readInt() {
        const std::uint8_t* p = take(4);
        // Each byte is widened to unsigned before shifting, since a top byte of 0x80 or more would
        // not fit a signed int. FF FF FF FE gives -2.
        return static_cast<jint>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                 (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
    }
    // A well-formed string whose contents do not matter (the magic and the trailer).
    void skipString() {
        const auto [encoded, length] = readEncodedString();
        // Decoding is done only for its check of the bytes; the text is dropped and not compared
        // with the constants the writer uses.
        java::io::ModifiedUtf8::decode(encoded, length);
    }
    // A store name, only in the very form the writer gives it: a name spelled otherwise
    // (a raw zero byte, an overlong sequence) would be saved back as other bytes, or, when
    // its re-encoding is too long for the length prefix, could never be saved at all.
    String readName() {
        // Taken before the read moves the position; the 2 skips the length prefix, so the message
        // points at the name's first byte.
        const std::size_t at = m_position + 2;
        const auto [encoded, length] = readEncodedString();
        String name = java::io::ModifiedUtf8::decode(encoded, length);
        const std::vector<std::uint8_t> written = java::io::ModifiedUtf8::encode(name);
        // With both ends given, equal also compares the lengths, so a shorter or longer
        // re-encoding counts as different.
        if (!std::equal(written.begin(), written.end(), encoded, encoded + length)) {
            throw java::io::UTFDataFormatException(String("store name at byte ") +
                                                   static_cast<jlong>(at) +
                                                   " is not spelled as it would be written");
        }
        return name;
    }
    Array<jbyte> readBytes(jint length) {
        // take() checks the length against the remaining bytes before the array is allocated.
        const auto* p = reinterpret_cast<const jbyte*>(take(static_cast<std::size_t>(length)));
        return Array<jbyte>(p, p + length);
    }
    std::size_t position() const { return m_position; }
    // Anything after the last field means the fields were not where they should be (a
    // damaged count, say), so the reading that used them cannot be trusted.
    void expectEnd() const {
        if (m_position != m_size) {
            throw java::io::IOException(
                String("rms.dat has ") + static_cast<jlong>(m_size - m_position) +
                " bytes after the trailer that ends at byte " + static_cast<jlong>(m_position));
        }
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;

    // The pointer returned leads into the image itself, with no terminator. Prefix bytes 01 02
    // mean 258 bytes follow.
    std::pair<const std::uint8_t*, std::size_t> readEncodedString() {
        const std::uint8_t* p = take(2);
        const std::size_t length = (std::size_t{p[0]} << 8) | p[1];
        return {take(length), length};
    }

    const std::uint8_t* take(std::size_t count) {
        // m_position never exceeds m_size, so this subtraction cannot wrap, whereas m_position +
        // count could for a huge count. Taking 0 bytes at the very end is allowed.
        if (count > m_size - m_position) {
            throw java::io::EOFException(String("rms.dat ends at byte ") +
                                         static_cast<jlong>(m_size) + ", " +
                                         static_cast<jlong>(count) + " more bytes needed at byte " +
                                         static_cast<jlong>(m_position));
        }
        const std::uint8_t* p = m_bytes + m_position;
        m_position += count;
        return p;
    }
};

class ImageWriter {
public:
    explicit ImageWriter(std::size_t expectedSize) { m_bytes.reserve(expectedSize); }

    void writeByte(std::uint8_t value) { m_bytes.push_back(value); }
    void writeInt(jint value) {
        const auto v = static_cast<std::uint32_t>(value);
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
        m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
    }
    void writeString(const String& text) {
        const std::vector<std::uint8_t> encoded = java::io::ModifiedUtf8::encode(text);
        // Checked before anything is appended: 65535 is stored as FF FF, but 65536 would be cut to
        // 00 00 and shift every later field.
        if (encoded.size() > RmsTables::MAX_ENCODED_STRING_BYTES) {
            throw java::io::UTFDataFormatException(String("encoded string too long: ") +
                                                   static_cast<jlong>(encoded.size()) + " bytes");
        }
        writeByte(static_cast<std::uint8_t>(encoded.size() >> 8));
        writeByte(static_cast<std::uint8_t>(encoded.size()));
        m_bytes.insert(m_bytes.end(), encoded.begin(), encoded.end());
    }
    // Adds no length of its own; the caller writes that first.
    void writeBytes(const Array<jbyte>& data) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
        m_bytes.insert(m_bytes.end(), p, p + data.length());
    }
    // Gives the buffer away, so this must be the last call on a writer.
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

RmsTables::RmsTables() {
    for (jint slot = 0; slot < STORE_SLOTS; ++slot) {
        freeSlot(slot);
    }
    std::iota(emuRecordLinks.begin(), emuRecordLinks.end(), 0);
}

void RmsTables::clear() {
    emuNumRecordStores = 0;
    // Only a slot with a name ever has entries (a store being read gets its name first), so
    // the others are empty already and just move on to a new generation.
    for (jint slot = 0; slot < STORE_SLOTS; ++slot) {
        if (isLive(slot)) {
            freeSlot(slot);
        } else {
            ++m_generations[slot];
        }
    }
    std::iota(emuRecordLinks.begin(), emuRecordLinks.end(), 0);
}

// Leaves the links and the store count alone; callers put those right. Entry 0 is emptied too,
// which makes recordCount() return 0.
void RmsTables::freeSlot(jint slot) {
    emuRecordNames[slot] = nullptr;
    emuRecordDatas[slot].fill(emptyEntry());
    ++m_generations[slot];
}

jint RmsTables::recordCount(jint slot) const {
    const Array<jbyte>& counter = emuRecordDatas[slot][0];
    // jbyte is signed: a count of 200 is stored as -56, and the cast brings back 200.
    return counter.length() == 0 ? 0 : static_cast<std::uint8_t>(counter[0]);
}

void RmsTables::setRecordCount(jint slot, jint count) {
    // Puts in a new array because the entry may still be the shared empty one, which has no byte
    // to write to. The count must fit one byte.
    emuRecordDatas[slot][0] = Array<jbyte>{static_cast<jbyte>(count)};
}

// The result is a position, not a slot, and holds only until a deletion reorders the list.
jint RmsTables::findStore(const String& name) const {
    for (jint position = 0; position < emuNumRecordStores; ++position) {
        if (emuRecordNames[emuRecordLinks[position]].equals(name)) {
            return position;
        }
    }
    return -1;
}

jint RmsTables::createStore(const String& name) {
    // The first position past the live ones holds a free slot, already emptied by freeSlot(). The
    // generation is not changed here, since it moved on when the slot was freed. Duplicate names
    // are not checked.
    const jint slot = emuRecordLinks[emuNumRecordStores];
    ++emuNumRecordStores;
    emuRecordNames[slot] = name;
    setRecordCount(slot, 0);
    return slot;
}

void RmsTables::deleteStoreAt(jint position) {
    const jint slot = emuRecordLinks[position];
    freeSlot(slot);
    --emuNumRecordStores;
    // The last live slot fills the gap and the freed slot goes just past the live part. With links
    // 0 1 2 3 and three stores, deleting position 0 gives 2 1 0 3, so the next store created takes
    // slot 0. Deleting the last position leaves the links as they were.
    emuRecordLinks[position] = emuRecordLinks[emuNumRecordStores];
    emuRecordLinks[emuNumRecordStores] = slot;
}

bool RmsTables::isStorableName(const String& name) {
    if (name.isNull()) {
        return false;
    }
    std::size_t encoded = 0;
    for (char16_t c : name.units()) {
        // Counts the encoded size without encoding: the zero character takes 2 bytes and each half
        // of a surrogate pair 3. So 21845 three-byte units just fit (65535), and one more does
        // not.
        encoded += (c >= 0x0001 && c <= 0x007F) ? 1 : (c <= 0x07FF ? 2 : 3);
    }
    return encoded <= MAX_ENCODED_STRING_BYTES;
}

void RmsTables::read(const std::uint8_t* bytes, std::size_t size) {
    clear();
    try {
        ImageReader in(bytes, size);
        in.skipString(); // magic: any well-formed string
        in.readInt();    // reserved
        const jint storeCount = in.readInt();
        if (storeCount > STORE_SLOTS) {
            throw java::io::IOException("store count " + String::valueOf(storeCount) + " exceeds " +
                                        String::valueOf(STORE_SLOTS));
        }
        // Slot and list position are the same number here because clear() reset the links to 0, 1,
        // 2 and so on.
        for (jint slot = 0; slot < storeCount; ++slot) {
            // The name must be set before the records: if a later field fails, clear() empties
            // only named slots.
            emuRecordNames[slot] = in.readName();
            const jint count = in.readUnsignedByte();
            // A byte can hold 255, but the last entry of a store is 254.
            if (count > MAX_RECORD_ID) {
                throw java::io::IOException("store " + emuRecordNames[slot] + " counts " +
                                            String::valueOf(count) + " record ids");
            }
            setRecordCount(slot, count);
            for (jint id = 1; id <= count; ++id) {
                // Remembered before the read so that the message gives the place of the length
                // field.
                const std::size_t at = in.position();
                const jint length = in.readInt();
                if (length < 0) {
                    throw java::io::IOException("negative record length " +
                                                String::valueOf(length) + " at byte " +
                                                static_cast<jlong>(at));
                }
                emuRecordDatas[slot][id] = in.readBytes(length);
            }
            emuNumRecordStores = slot + 1;
        }
        in.skipString(); // trailer: any well-formed string, but it must be there
        in.expectEnd();
    } catch (...) {
        // Drops the stores read so far, including a half-read one, before the original exception
        // goes on.
        clear();
        throw;
    }
}

std::vector<std::uint8_t> RmsTables::write() const {
    // The fixed part: prefix and magic, reserved field, store count, prefix and trailer, 24 bytes
    // in all.
    std::size_t expected = 2 + 8 + 4 + 4 + 2 + 4;
    for (jint position = 0; position < emuNumRecordStores; ++position) {
        const jint slot = emuRecordLinks[position];
        // A UTF-16 unit encodes to at most 3 bytes, so the sum is an upper bound and the buffer
        // need not grow. A five-letter name reserves 2 + 15 + 1 = 18 bytes.
        expected += 2 + 3 * static_cast<std::size_t>(emuRecordNames[slot].length()) + 1;
        for (jint id = 1; id <= recordCount(slot); ++id) {
            expected += 4 + static_cast<std::size_t>(emuRecordDatas[slot][id].length());
        }
    }
    ImageWriter out(expected);
    out.writeString(FILE_MAGIC);
    out.writeInt(0);
    out.writeInt(emuNumRecordStores);
    for (jint position = 0; position < emuNumRecordStores; ++position) {
        const jint slot = emuRecordLinks[position];
        const jint count = recordCount(slot);
        out.writeString(emuRecordNames[slot]);
        out.writeByte(static_cast<std::uint8_t>(count));
        // Empty entries are written too, as a zero length, so that the records after them keep
        // their ids when read back.
        for (jint id = 1; id <= count; ++id) {
            const Array<jbyte>& record = emuRecordDatas[slot][id];
            out.writeInt(record.length());
            out.writeBytes(record);
        }
    }
    out.writeString(FILE_TRAILER);
    return out.take();
}

} // namespace kxemu::rms
