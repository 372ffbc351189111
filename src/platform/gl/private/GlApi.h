// The OpenGL dispatch table: every OpenGL call of the host goes through gl::api(), so a test
// can swap in a recording table and check the exact call sequence without a window.
//
// Design
//   - Api is a plain struct of function pointers, one per entry point in GlFunctions.h, named
//     exactly as OpenGL names them: gl::api().glScissor(0, 0, 240, 320).
//   - realApi() points at libGL's (and libGLU's) exported entry points. libGL is the GLVND
//     dispatcher, which forwards each call to the context current on the calling thread,
//     whether SDL made it through GLX or EGL; nothing has to be loaded per context, and no
//     entry point is ever null. Blending switches wait for the next draw (settlePendingState()
//     makes them before a context change).
//   - api() is the table in use: realApi() unless a test installed another one with setApi()
//     or, usually, with a RecordingGl (RecordingGl.h), which installs itself for its lifetime.
//   - Like the OpenGL context itself, the current table belongs to the one thread that draws;
//     install tables before that thread starts.
//   - Callers get the GL types and constants from this header; only platform/ includes the
//     OpenGL headers directly.
#pragma once

#include "platform/gl/private/GlFunctions.h"

namespace kxemu::platform::gl {

struct Api {
#define KX_GL_MEMBER(R, name, params, args, formats) R(*name) params;
    KX_GL_FUNCTIONS(KX_GL_MEMBER)
#undef KX_GL_MEMBER
};

// The table every OpenGL call goes through.
const Api& api();
// Makes `table` the current table (it must outlive its use) and returns the previous one.
const Api& setApi(const Api& table);
// libGL's and libGLU's entry points. glEnable/glDisable(GL_BLEND) are held back until the
// next call that draws or reads state, so that blending switched off and on between two draws
// costs the driver nothing.
const Api& realApi();
// Makes a held-back blend switch now. Called before the thread's current context changes:
// the switch belongs to the context it was asked of.
void settlePendingState();

} // namespace kxemu::platform::gl
