// The two entry points of the loader: argument checks, identification of byte arrays, and the
// rule that every failure reaches the game as an IOException ("Load error ..." for other kinds).
#include "m3g/Loader.h"

#include "java/io/IOException.h"
#include "m3g/loader/private/FileLoader.h"

namespace javax::microedition::m3g {

using java::lang::Array;
using java::lang::String;
using loader::FileLoader;

namespace {

// Input and output errors and internal errors pass unchanged; any other error, whether the
// loader's or a 3D class's argument check, becomes an IOException that describes it.
template <class Load> Array<std::shared_ptr<Object3D>> reportingFailures(Load&& load) {
    try {
        return load();
    } catch (const java::io::IOException&) {
        throw;
    } catch (const java::lang::Error&) {
        throw;
    } catch (const java::lang::Throwable& error) {
        throw java::io::IOException("Load error " + error.toString());
    }
}

// Compares every byte of the identifier, so data too short for it fail with the array's
// ArrayIndexOutOfBoundsException.
template <std::size_t N>
bool hasIdentifier(const Array<jbyte>& data, jint offset, const std::array<std::uint8_t, N>& id) {
    bool same = true;
    for (std::size_t i = 0; i < N; ++i) {
        same = static_cast<std::uint8_t>(data[offset + static_cast<jint>(i)]) == id[i] && same;
    }
    return same;
}

} // namespace

Array<std::shared_ptr<Object3D>> Loader::load(const String& name) {
    if (name.isNull()) {
        throw java::lang::NullPointerException("resource name is null");
    }
    return reportingFailures([&] {
        FileLoader::History history;
        return FileLoader(history, {}).loadNamed(name);
    });
}

Array<std::shared_ptr<Object3D>> Loader::load(const Array<jbyte>& data, jint offset) {
    if (data.isNull()) {
        throw java::lang::NullPointerException("data is null");
    }
    return reportingFailures([&] {
        const bool png = hasIdentifier(data, offset, PNG_FILE_IDENTIFIER);
        const bool scene = !png && hasIdentifier(data, offset, M3D_FILE_IDENTIFIER);
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(data.data()) + offset,
            static_cast<std::size_t>(data.length() - offset));
        if (png) {
            return FileLoader::loadImage(bytes);
        }
        if (!scene) {
            throw java::io::IOException("File not recognized.");
        }
        FileLoader::History history;
        return FileLoader(history, {}).loadScene(bytes);
    });
}

} // namespace javax::microedition::m3g
