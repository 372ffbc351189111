// The recording dispatch table: each entry point logs its call on the active RecordingGl and
// passes it on to that recorder's target, the previous table or the do-nothing table below.
#include "platform/gl/private/RecordingGl.h"

#include "platform/gl/private/GlCallText.h"

#include <algorithm>
#include <cassert>
#include <tuple>

namespace kxemu::platform::gl {

namespace {

RecordingGl* g_activeRecorder = nullptr;

template <class R, class... A>
R recordAndForward(const char* name, const char* formats, R (*Api::*entry)(A...),
                   std::tuple<A&...> args) {
    RecordingGl& recorder = RecordingGl::active();
    GlCallText text(name, formats);
    std::apply([&text](auto&... a) { (text.addArgument(a), ...); }, args);
    recorder.record(text.finish());
    return std::apply(recorder.target().*entry, args);
}

#define KX_GL_RECORD(R, name, params, args, formats)                                               \
    R record_##name params {                                                                       \
        return recordAndForward(#name, formats, &Api::name, std::forward_as_tuple args);           \
    }
KX_GL_FUNCTIONS(KX_GL_RECORD)
#undef KX_GL_RECORD

constexpr Api kRecordingApi = {
#define KX_GL_RECORDING_ENTRY(R, name, params, args, formats) &record_##name,
    KX_GL_FUNCTIONS(KX_GL_RECORDING_ENTRY)
#undef KX_GL_RECORDING_ENTRY
};

// The do-nothing table: every entry point returns zero, except the queries a caller relies on.
template <class Entry> struct Nothing;
template <class R, class... A> struct Nothing<R (*)(A...)> {
    static R call(A...) { return R(); }
};

template <class T> void zeroValues(GLenum pname, T* params) {
    std::fill_n(params, valuesPerName(pname), T(0));
}

Api makeNothingApi() {
    Api table = {
#define KX_GL_NOTHING_ENTRY(R, name, params, args, formats) &Nothing<decltype(Api::name)>::call,
        KX_GL_FUNCTIONS(KX_GL_NOTHING_ENTRY)
#undef KX_GL_NOTHING_ENTRY
    };
    table.glGenTextures = [](GLsizei n, GLuint* textures) {
        for (GLsizei i = 0; i < n; ++i) {
            textures[i] = RecordingGl::active().nextTextureName();
        }
    };
    table.glGetIntegerv = &zeroValues<GLint>;
    table.glGetFloatv = &zeroValues<GLfloat>;
    table.glGetString = [](GLenum) { return reinterpret_cast<const GLubyte*>(""); };
    return table;
}

const Api kNothingApi = makeNothingApi();

// A recorder made inside another passes calls on to where the outer one sends them, never back
// into the recording table.
const Api* forwardTarget(RecordingGl::Target target) {
    if (target == RecordingGl::Target::None) {
        return &kNothingApi;
    }
    if (&api() == &kRecordingApi) {
        return &RecordingGl::active().target();
    }
    return &api();
}

} // namespace

RecordingGl::RecordingGl(Target target)
    : m_target(forwardTarget(target)), m_previousTable(&setApi(kRecordingApi)),
      m_previousRecorder(g_activeRecorder) {
    g_activeRecorder = this;
}

RecordingGl::~RecordingGl() {
    setApi(*m_previousTable);
    g_activeRecorder = m_previousRecorder;
}

std::vector<std::string> RecordingGl::take() {
    std::vector<std::string> calls;
    calls.swap(m_calls);
    return calls;
}

RecordingGl& RecordingGl::active() {
    assert(g_activeRecorder != nullptr && "a recording entry point ran without a RecordingGl");
    return *g_activeRecorder;
}

} // namespace kxemu::platform::gl
