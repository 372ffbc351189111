// Loader: reads scene files of the 3D API (and PNG images) from the game's resources or from a
// byte array, and returns the objects of the file that nothing else in the file refers to.
#pragma once

#include "m3g/Object3D.h"

#include <array>
#include <cstdint>
#include <map>

namespace javax::microedition::m3g {

class Loader {
public:
    static constexpr std::array<std::uint8_t, 12> M3D_FILE_IDENTIFIER = {
        0xAB, 0x4A, 0x53, 0x52, 0x31, 0x38, 0x34, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::array<std::uint8_t, 8> PNG_FILE_IDENTIFIER = {0x89, 0x50, 0x4E, 0x47,
                                                                        0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr jint MAX_IDENTIFIER_LENGTH = 12;

    // The user object of every loaded object: its user parameters by parameter ID (empty
    // when the file gives none). Read it with
    // std::static_pointer_cast<Loader::UserParameters>(object->getUserObject()).
    using UserParameters = std::map<jint, java::lang::Array<jbyte>>;

    // The scene file or PNG image of the packaged resource `name` (it must begin with '/').
    // External references of the file are opened relative to it. Throws IOException for
    // every failure; errors of other kinds arrive as IOException "Load error <error>".
    static java::lang::Array<std::shared_ptr<Object3D>> load(const java::lang::String& name);
    // The scene file or PNG image in data[offset..]. External references must be absolute
    // resource names.
    static java::lang::Array<std::shared_ptr<Object3D>> load(const java::lang::Array<jbyte>& data,
                                                             jint offset);

    Loader() = delete;
};

} // namespace javax::microedition::m3g
