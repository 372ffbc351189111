// The game's files as the API classes read them: packaged resources, files of the working
// directory preferred over them, whole-file writes, and the palette recolouring of PNGs.
#pragma once

#include "java/lang.h"

namespace kxemu {

class ResourceAccess {
public:
    // The complete packaged resource `name`; throws IOException
    // "Couldn't find file <name> from filesystem or classpath." when missing.
    static java::lang::Array<jbyte> loadResource(const java::lang::String& name);
    // A file of that path in the working directory if there is one, else the resource; null
    // (after "Error leyendo: " + name) when neither can be read.
    static java::lang::Array<jbyte> loadFile(const java::lang::String& name);
    // Creates or replaces `path` with `data`; "Error Grabando: " + path on failure.
    static void saveFile(const java::lang::String& path, const java::lang::Array<jbyte>& data);
    // Recolours the first palette entries near `from[0]` to `to[0]` in a PNG, in place, and
    // fixes the palette chunk's CRC. Returns `png`.
    static java::lang::Array<jbyte> changePal(const java::lang::Array<jbyte>& png,
                                              const java::lang::Array<jint>& from,
                                              const java::lang::Array<jint>& to);
};

} // namespace kxemu
