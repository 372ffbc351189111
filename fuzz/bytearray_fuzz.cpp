// Fuzz target of ByteArray's parsers: modified UTF-8 text and zlib decompression, plus the
// round trips that must hold for whatever they accept. The first byte picks the byte order
// and the operation; the rest is the buffer.
#include "core/ByteArray.h"

#include <cstdint>
#include <cstring>

namespace {

using java::lang::Array;
using kxemu::ByteArray;

Array<jbyte> toArray(const std::uint8_t* data, std::size_t size) {
    Array<jbyte> bytes(static_cast<jint>(size));
    if (size > 0) {
        std::memcpy(bytes.data(), data, size);
    }
    return bytes;
}

bool sameContents(const ByteArray& a, const Array<jbyte>& b) {
    return a.length() == b.length() &&
           (b.length() == 0 || std::memcmp(a.getData().data(), b.data(), b.length()) == 0);
}

// Reads texts until the data ends; every text read must write back and read again the same.
void readTexts(const Array<jbyte>& bytes, jint order) {
    ByteArray buffer(bytes);
    buffer.setByteOrder(order);
    while (buffer.available() > 0) {
        const java::lang::String text = buffer.readUTF();
        ByteArray copy;
        copy.setByteOrder(order);
        copy.writeUTF(text);
        copy.setPosition(0);
        if (!(copy.readUTF() == text) || copy.available() != 0) {
            __builtin_trap();
        }
    }
}

// Whatever decompresses must give the same bytes through both forms, and compressing the
// result must decompress back to it.
void decompress(const Array<jbyte>& bytes) {
    ByteArray buffer(bytes);
    ByteArray::Decompressor inflater;
    std::shared_ptr<ByteArray> viaStatic;
    {
        ByteArray::Decompressor other;
        viaStatic = ByteArray::decompress(other, bytes, 0, bytes.length());
    }
    try {
        buffer.decompress(inflater);
    } catch (const java::io::IOException&) {
        if (viaStatic || !sameContents(buffer, bytes)) {
            __builtin_trap();
        }
        return;
    }
    if (!viaStatic || !sameContents(buffer, viaStatic->getData())) {
        __builtin_trap();
    }
    const Array<jbyte> plain = buffer.getData().clone();
    buffer.compress();
    buffer.decompress();
    if (!sameContents(buffer, plain)) {
        __builtin_trap();
    }
}

// Mixed reads driven by the data itself.
void readValues(const Array<jbyte>& bytes, jint order) {
    ByteArray buffer(bytes);
    buffer.setByteOrder(order);
    while (buffer.available() > 0) {
        const auto operation = static_cast<std::uint8_t>(buffer.readByte()) % 7;
        const jint before = buffer.position();
        try {
            switch (operation) {
            case 0:
                buffer.readShort();
                break;
            case 1:
                buffer.readInt();
                break;
            case 2:
                buffer.readLong();
                break;
            case 3:
                buffer.readDouble();
                break;
            case 4:
                buffer.readUTF();
                break;
            case 5:
                buffer.setPosition(buffer.position() + (buffer.available() > 0 ? 1 : 0));
                break;
            default:
                buffer.setLength(buffer.length() - 1);
                break;
            }
        } catch (const java::io::IOException&) {
            // A failed read leaves the position alone (text cut short stays after its length).
            if (operation != 4 && buffer.position() != before) {
                __builtin_trap();
            }
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const jint order = (selector & 1) != 0 ? ByteArray::LITTLE_ENDIAN : ByteArray::BIG_ENDIAN;
    const Array<jbyte> bytes = toArray(data + 1, size - 1);
    try {
        switch ((selector >> 1) % 3) {
        case 0:
            readTexts(bytes, order);
            break;
        case 1:
            decompress(bytes);
            break;
        default:
            readValues(bytes, order);
            break;
        }
    } catch (const java::io::IOException&) {
    }
    return 0;
}
