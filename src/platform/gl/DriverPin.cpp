// Pins the OpenGL driver libraries with RTLD_NODELETE, found by walking the loaded objects.
#include "platform/gl/private/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace kxemu::platform::gl {

namespace {

int keepLoadedIfDriver(dl_phdr_info* info, std::size_t, void*) {
    const char* name = info->dlpi_name;
    constexpr const char* kDriverParts[] = {"GL", "EGL", "glapi", "dri", "LLVM", "gallium"};
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    for (const char* part : kDriverParts) {
        if (std::strstr(name, part) != nullptr) {
            // RTLD_NOLOAD: only marks an already loaded library, never loads one.
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
        }
    }
    return 0;
}

} // namespace

void keepDriversLoaded() {
    dl_iterate_phdr(&keepLoadedIfDriver, nullptr);
}

} // namespace kxemu::platform::gl
