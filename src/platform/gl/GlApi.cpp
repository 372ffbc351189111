// The libGL-backed dispatch table and the pointer to the table in use.
// The entry points are the exported symbols of the libGL and libGLU the host links, except
// that switches of blending are held back until the next draw (see BlendSwitch).
#include "platform/gl/private/GlApi.h"

#include <utility>

namespace kxemu::platform::gl {

namespace {

// 2D drawing switches blending off and on around every opaque fill and line, and llvmpipe
// pays for each switch between two draws as if the frame started over: a frame of 20 fills
// and 30 lines took 5 ms instead of 0.3 ms. So glEnable/glDisable(GL_BLEND) wait until
// something draws or reads state, and only the last of them is made; between two draws the
// blend state then changes at most once. Per thread, as the current context is.
enum class BlendSwitch { None, On, Off };
thread_local BlendSwitch t_pendingBlend = BlendSwitch::None;

void enableCapability(GLenum cap) {
    if (cap == GL_BLEND) {
        t_pendingBlend = BlendSwitch::On;
    } else {
        ::glEnable(cap);
    }
}

void disableCapability(GLenum cap) {
    if (cap == GL_BLEND) {
        t_pendingBlend = BlendSwitch::Off;
    } else {
        ::glDisable(cap);
    }
}

// An entry point that draws or reads state: the held-back blend switch is made first.
template <auto entry> struct Settled;

template <typename R, typename... Args, R (*entry)(Args...)> struct Settled<entry> {
    static R call(Args... args) {
        settlePendingState();
        return entry(args...);
    }
};

constexpr Api makeRealApi() {
    Api table = {
#define KX_GL_REAL(R, name, params, args, formats) &::name,
        KX_GL_FUNCTIONS(KX_GL_REAL)
#undef KX_GL_REAL
    };
    table.glEnable = &enableCapability;
    table.glDisable = &disableCapability;
#define KX_GL_SETTLED(name) table.name = &Settled<&::name>::call
    KX_GL_SETTLED(glIsEnabled);
    KX_GL_SETTLED(glGetIntegerv);
    KX_GL_SETTLED(glGetFloatv);
    KX_GL_SETTLED(glFinish);
    KX_GL_SETTLED(glFlush);
    KX_GL_SETTLED(glPushAttrib);
    KX_GL_SETTLED(glPopAttrib);
    KX_GL_SETTLED(glClear);
    KX_GL_SETTLED(glDrawArrays);
    KX_GL_SETTLED(glDrawElements);
    KX_GL_SETTLED(glBegin);
    KX_GL_SETTLED(glRecti);
    KX_GL_SETTLED(glDrawPixels);
    KX_GL_SETTLED(glBitmap);
#undef KX_GL_SETTLED
    return table;
}

constexpr Api kRealApi = makeRealApi();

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

void settlePendingState() {
    switch (std::exchange(t_pendingBlend, BlendSwitch::None)) {
    case BlendSwitch::On:
        ::glEnable(GL_BLEND);
        break;
    case BlendSwitch::Off:
        ::glDisable(GL_BLEND);
        break;
    case BlendSwitch::None:
        break;
    }
}

} // namespace kxemu::platform::gl
