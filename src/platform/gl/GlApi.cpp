// The libGL-backed dispatch table and the pointer to the table in use.
// The entry points are the exported symbols of the libGL and libGLU the host links.
#include "platform/gl/private/GlApi.h"

namespace kxemu::platform::gl {

namespace {

constexpr Api kRealApi = {
#define KX_GL_REAL(R, name, params, args, formats) &::name,
    KX_GL_FUNCTIONS(KX_GL_REAL)
#undef KX_GL_REAL
};

const Api* g_current = &kRealApi;

} // namespace

const Api& api() {
    return *g_current;
}

const Api& setApi(const Api& table) {
    const Api& previous = *g_current;
    g_current = &table;
    return previous;
}

const Api& realApi() {
    return kRealApi;
}

} // namespace kxemu::platform::gl
